/*
 * Picks a text from the built-in table by language and fills its numbered placeholders, with
 * direction marks around the arguments where the language needs them.
 */
#include "window/shell/ui_text.h"

#include <cstddef>

#include "core/encodings/text_direction.h"
#include "window/shell/ui_text_rows.h"

namespace zephrakon::window {

std::string_view ui_text(UiLanguage language, UiTextId id)
{
    const UiTextRow* found = ui_text_row(static_cast<std::size_t>(id));
    if (found == nullptr)
        return {};
    const UiTextRow& row = *found;
    switch (language) {
    case UiLanguage::arabic:
        return row.arabic;
    case UiLanguage::central_kurdish:
        return row.central_kurdish;
    default:
        return row.english;
    }
}

std::string fill_template(std::string_view text, ArgumentMarks marks, std::span<const std::string_view> arguments)
{
    std::string result;
    result.reserve(text.size() + 16);
    std::size_t position = 0;
    while (position < text.size()) {
        // The length is checked before the bytes ahead are read, so "{7" at the end is copied as
        // text, and so is "{10}". Scanning bytes is fine in UTF-8, where '{' is never part of a
        // longer character.
        const bool placeholder = text[position] == '{' && position + 2 < text.size() && text[position + 2] == '}' &&
            text[position + 1] >= '0' && text[position + 1] <= '9';
        if (!placeholder) {
            result.push_back(text[position]);
            ++position;
            continue;
        }
        const auto number = static_cast<std::size_t>(text[position + 1] - '0');
        if (number < arguments.size()) {
            // The marks keep an argument such as a path in its own order inside right-to-left
            // text; each embedding needs its pop, or it would run on into the text after it.
            if (marks == ArgumentMarks::left_to_right)
                result.append(core::LeftToRightEmbedding).append(arguments[number]).append(core::PopDirection);
            else
                result.append(arguments[number]);
        }
        position += 3;
    }
    return result;
}

std::string ui_text_format(UiLanguage language, UiTextId id, std::initializer_list<std::string_view> arguments)
{
    const ArgumentMarks marks = is_rtl(language) ? ArgumentMarks::left_to_right : ArgumentMarks::none;
    return fill_template(ui_text(language, id), marks, std::span(arguments.begin(), arguments.size()));
}

}  // namespace zephrakon::window
