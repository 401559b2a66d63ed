#pragma once

#include <span>
#include <string>
#include <string_view>

#include "window/shell/ui_language.h"

// How an element builder joins texts into one name. Stateless; any thread.
namespace zephrakon::window::access {

// The texts, stripped, joined by ", " (by "، " in right-to-left languages); texts that are empty
// once stripped are left out.
[[nodiscard]] std::string join_texts(UiLanguage language, std::span<const std::string> texts);

}  // namespace zephrakon::window::access
