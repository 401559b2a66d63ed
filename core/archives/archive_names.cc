/*
 * Vets archive entry names and turns the accepted ones into relative paths. A name is cut at its
 * separators, each part is tested by itself for length, characters and reserved names, and one bad
 * part refuses the whole name. Nothing is repaired or shortened, so accepted parts are returned as
 * written.
 */
#include "core/archives/archive_names.h"

#include <cctype>

#include "core/encodings/text_paths.h"

namespace zephrakon::core {
namespace {

constexpr std::size_t MaxNameBytes = 1024;
constexpr std::size_t MaxPartBytes = 255;

bool is_separator(char character)
{
    return character == '/' || character == '\\';
}

// The bound 0xA0 takes in the C1 controls; bytes below 0x80 are handled by is_safe_name_part
// itself.
bool is_refused_character(char32_t value)
{
    return value < 0xA0 || value == 0x200E || value == 0x200F || (value >= 0x202A && value <= 0x202E) ||
        (value >= 0x2066 && value <= 0x2069) || value == 0xFEFF;
}

}  // namespace

bool is_reserved_device_name(std::string_view part)
{
    // For "nul .tar.gz" the stem is "nul", which then matches in capitals.
    std::string_view stem = part.substr(0, part.find('.'));
    while (!stem.empty() && stem.back() == ' ')
        stem.remove_suffix(1);
    std::string upper;
    for (char character : stem)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == reserved)
            return true;
    bool port = upper.starts_with("COM") || upper.starts_with("LPT");
    if (port && upper.size() == 4 && upper[3] >= '0' && upper[3] <= '9')
        return true;
    // A superscript digit takes two bytes in UTF-8, hence five bytes in all for such a port name.
    if (port && upper.size() == 5) {
        std::string_view tail = std::string_view(upper).substr(3);
        return tail == "\xC2\xB9" || tail == "\xC2\xB2" || tail == "\xC2\xB3";
    }
    return false;
}

bool is_safe_name_part(std::string_view part, bool allow_unicode_names)
{
    if (part.empty() || part.size() > MaxPartBytes || part == "." || part == "..")
        return false;
    // Windows drops a trailing dot or space, so "a." and "a" would be the same file there.
    if (part.back() == '.' || part.back() == ' ')
        return false;
    std::size_t index = 0;
    while (index < part.size()) {
        auto byte = static_cast<unsigned char>(part[index]);
        if (byte < 0x80) {
            if (byte < 0x20 || byte > 0x7E || std::string_view("<>:\"|?*").find(char(byte)) != std::string_view::npos)
                return false;
            ++index;
            continue;
        }
        char32_t value;
        if (!allow_unicode_names || !decode_utf8_character(part, index, value) || is_refused_character(value))
            return false;
    }
    return !is_reserved_device_name(part);
}

std::optional<std::vector<std::string>> split_archive_name(std::string_view name, bool allow_unicode_names)
{
    if (name.empty() || name.size() > MaxNameBytes || is_separator(name.front()))
        return std::nullopt;
    // The name still holds at least one byte afterwards, because a lone separator was refused
    // above. Of "a//" this leaves "a/", whose empty second part is refused.
    if (is_separator(name.back()))
        name.remove_suffix(1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < name.size() && !is_separator(name[end]))
            ++end;
        std::string_view part = name.substr(start, end - start);
        if (!is_safe_name_part(part, allow_unicode_names))
            return std::nullopt;
        parts.emplace_back(part);
        if (end >= name.size())
            break;
        start = end + 1;
    }
    return parts;
}

std::filesystem::path archive_name_to_path(std::string_view name, bool allow_unicode_names)
{
    auto parts = split_archive_name(name, allow_unicode_names);
    // An empty path can't be mistaken for a good answer, since an accepted name has at least one
    // part.
    if (!parts)
        return {};
    std::filesystem::path path;
    for (const auto& part : *parts)
        path /= utf8_to_path(part);
    return path;
}

}  // namespace zephrakon::core
