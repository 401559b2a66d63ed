/*
 * Quotes a path for a configuration file by refusing awkward characters instead of escaping them,
 * so the text between the quotes is the path's UTF-8 unchanged.
 */
#include "core/conf_string.h"

#include <system_error>

#include "core/text_paths.h"

namespace zephrakon::core {

std::optional<std::string> quote_conf_string(const std::filesystem::path& path)
{
    std::string text;
    try {
        text = path_to_utf8(path);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::string quoted = "\"";
    for (char c : text) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would fail
        // the < 0x20 test without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '$' || c == '\\')
            return std::nullopt;
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace zephrakon::core
