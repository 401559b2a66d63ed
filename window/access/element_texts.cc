#include "window/access/element_texts.h"

namespace zephrakon::window::access {
namespace {

// The length of the direction control that starts at `at`, 0 when none does.
std::size_t control_length(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t left = text.size() - at;
    if (left >= 2 && byte(at) == 0xD8 && byte(at + 1) == 0x9C)
        return 2;
    if (left < 3 || byte(at) != 0xE2)
        return 0;
    const unsigned char second = byte(at + 1);
    const unsigned char third = byte(at + 2);
    if (second == 0x80 && (third == 0x8E || third == 0x8F || (third >= 0xAA && third <= 0xAE)))
        return 3;
    if (second == 0x81 && third >= 0xA6 && third <= 0xA9)
        return 3;
    return 0;
}

}  // namespace

std::string strip_bidi_controls(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t skip = control_length(text, at);
        if (skip != 0) {
            at += skip;
            continue;
        }
        out.push_back(text[at]);
        ++at;
    }
    return out;
}

std::string join_texts(UiLanguage language, std::span<const std::string> texts)
{
    const std::string_view separator = is_rtl(language) ? "\u060C " : ", ";
    std::string joined;
    for (const std::string& text : texts) {
        std::string stripped = strip_bidi_controls(text);
        if (stripped.empty())
            continue;
        if (!joined.empty())
            joined += separator;
        joined += stripped;
    }
    return joined;
}

}  // namespace zephrakon::window::access
