#include "core/files/lexical_path.h"

namespace zephrakon::core {

std::filesystem::path lexically_normal_path(const std::filesystem::path& path)
{
    std::filesystem::path normal = path.lexically_normal();
    std::string text = normal.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace zephrakon::core
