#include "window/access/element_texts.h"

namespace zephrakon::window::access {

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
