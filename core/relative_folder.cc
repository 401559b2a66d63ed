/*
 * Turns a folder text into a normal relative path with forward slashes, or refuses it. The text is
 * checked byte by byte, then cut at slashes, and each kept segment is tested, also against device
 * names, before the segments are joined again. For example, "a\.\b//c/" becomes "a/b/c".
 */
#include "core/relative_folder.h"

#include <vector>

namespace zephrakon::core {
namespace {

bool is_folder_text_byte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
           c == '.' || c == '_' || c == '/';
}

char ascii_upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::optional<std::string> relative_folder(std::string_view text)
{
    std::string slashed(text);
    for (char& c : slashed)
        if (c == '\\')
            c = '/';
    // Runs after the backslashes are turned, so they pass as slashes; a colon or a non-ASCII byte
    // refuses the whole text, "C:\x" included.
    for (char c : slashed)
        if (!is_folder_text_byte(c))
            return std::nullopt;
    if (!slashed.empty() && slashed.front() == '/')
        return std::nullopt;

    // The segments are views into `slashed`, which must stay alive and unchanged until they are
    // joined.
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
    // Empty text, "." and "./" leave no segment and mean the base folder itself.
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

bool is_reserved_device_name(std::string_view name)
{
    // Only the part before the first dot counts, so "nul.txt" is reserved just as "NUL" is.
    std::string_view stem = name.substr(0, name.find('.'));
    if (stem.size() != 3 && stem.size() != 4)
        return false;
    std::string upper;
    for (char c : stem)
        upper += ascii_upper(c);
    if (upper.size() == 3)
        return upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL";
    return (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '0' && upper[3] <= '9';
}

}  // namespace zephrakon::core
