/*
 * Strips direction controls from each text and joins what is left with the language's list
 * separator.
 */
#include "window/access/element_texts.h"

#include "core/encodings/text_direction.h"

namespace zephrakon::window::access {

std::string join_texts(UiLanguage language, std::span<const std::string> texts)
{
    const std::string_view separator = list_separator(language);
    std::string joined;
    for (const std::string& text : texts) {
        std::string stripped = core::strip_bidi_controls(text);
        if (stripped.empty())
            continue;
        // Tests the result, not the position, so "", "a", "b" gives "a, b".
        if (!joined.empty())
            joined += separator;
        joined += stripped;
    }
    return joined;
}

}  // namespace zephrakon::window::access
