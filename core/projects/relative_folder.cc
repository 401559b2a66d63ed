#include "core/projects/relative_folder.h"

#include <vector>

#include "core/archives/archive_names.h"

namespace zephrakon::core {
namespace {

bool is_folder_text_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
        c == '.' || c == '_' || c == '/';
}

}  // namespace

std::optional<std::string> relative_folder(std::string_view text)
{
    std::string slashed(text);
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    for (char c : slashed)
        if (!is_folder_text_byte(c))
            return std::nullopt;
    if (!slashed.empty() && slashed.front() == '/')
        return std::nullopt;

    std::vector<std::string_view> kept;
    std::string_view rest = slashed;
    while (true) {
        std::size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (!segment.empty() && segment != ".") {
            if (segment == ".." || segment.back() == '.' || segment.back() == ' ' || segment.front() == ' ' ||
                is_reserved_device_name(segment))
                return std::nullopt;
            kept.push_back(segment);
        }
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    if (kept.empty())
        return ".";
    std::string normal;
    for (std::string_view segment : kept) {
        if (!normal.empty())
            normal += '/';
        normal += segment;
    }
    return normal;
}

}  // namespace zephrakon::core
