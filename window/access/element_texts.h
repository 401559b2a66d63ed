#pragma once

#include <span>
#include <string>
#include <string_view>

#include "window/shell/ui_language.h"

// The two text functions of every element builder. Stateless; any thread.
namespace zephrakon::window::access {

// The text without Unicode direction controls: U+061C ARABIC LETTER MARK, U+200E, U+200F,
// U+202A to U+202E and U+2066 to U+2069, each dropped only as a complete UTF-8 sequence. Painted
// texts keep them; names, values and announcements must not, or screen readers spell them out.
[[nodiscard]] std::string strip_bidi_controls(std::string_view text);

// The texts, stripped, joined by ", " (by "، " in right-to-left languages); texts that are empty
// once stripped are left out.
[[nodiscard]] std::string join_texts(UiLanguage language, std::span<const std::string> texts);

}  // namespace zephrakon::window::access
