#include "core/encodings/conf_string.h"

#include <system_error>

#include "core/encodings/text_paths.h"

namespace zephrakon::core {

std::string backslash_quoted(std::string_view text, std::string_view escaped)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (escaped.find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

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
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '$')
            return std::nullopt;
    }
    return backslash_quoted(text, "\"\\");
}

}  // namespace zephrakon::core
