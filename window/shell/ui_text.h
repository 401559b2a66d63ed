#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "window/shell/ui_language.h"
#include "window/shell/ui_text_id.h"

// Looking up and filling the window program's texts. Stateless, no locale look-ups; any thread.
namespace zephrakon::window {

// Whether filled arguments are wrapped in U+202A ... U+202C (right-to-left languages).
enum class ArgumentMarks { none, left_to_right };

// The row's text in the column `language` picks (Arabic, Central Kurdish, else English); empty
// for an id without a row. The view lives as long as the program.
[[nodiscard]] std::string_view ui_text(UiLanguage language, UiTextId id);

// The placeholders "{0}" to "{9}" replaced by the argument of that number, wrapped when `marks`
// says so. A placeholder without its argument vanishes; any other brace is copied as it stands;
// arguments are inserted unchanged (their own braces are never read).
[[nodiscard]] std::string fill_template(std::string_view text, ArgumentMarks marks,
                                        std::span<const std::string_view> arguments);

// ui_text filled by fill_template, with marks in every language but English. Empty for an id
// without a row, whatever the arguments.
[[nodiscard]] std::string ui_text_format(UiLanguage language, UiTextId id,
                                         std::initializer_list<std::string_view> arguments);

}  // namespace zephrakon::window
