#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/encodings/text_direction.h"
#include "window/shell/ui_language.h"

// The two text functions of every element builder. Stateless; any thread.
namespace zephrakon::window::access {

// Names, values and announcements drop the direction controls that painted texts keep.
using core::strip_bidi_controls;

// The texts, stripped, joined by ", " (by "، " in right-to-left languages); texts that are empty
// once stripped are left out.
[[nodiscard]] std::string join_texts(UiLanguage language, std::span<const std::string> texts);

}  // namespace zephrakon::window::access
