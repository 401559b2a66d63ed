#include "service/projects/folder_keys.h"

namespace zephrakon::core {

std::string path_key(const std::filesystem::path& path)
{
    // Linux paths are bytes; the key keeps them as they are, so no name can make it fail.
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

bool path_within(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    const std::string inner_key = path_key(inner);
    const std::string outer_key = path_key(outer);
    if (inner_key == outer_key)
        return true;
    if (inner_key.size() <= outer_key.size() || inner_key.compare(0, outer_key.size(), outer_key) != 0)
        return false;
    return outer_key.back() == '/' || inner_key[outer_key.size()] == '/';
}

}  // namespace zephrakon::core
