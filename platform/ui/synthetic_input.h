#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/native_window.h"

namespace zephrakon::platform {

enum class KeyModifier : std::uint8_t { none = 0, shift = 1, control = 2, alt = 4 };

// Key presses delivered to the window as the desktop would: to whatever has the window's
// keyboard focus (the drawing area or an edit line). For tests and the screenshot tool.
// `key` is a virtual key code of window_messages.h.
void press_key(NativeWindow& window, std::uint32_t key, KeyModifier modifier = KeyModifier::none);
// Types each character of the UTF-8 text.
void type_text(NativeWindow& window, std::string_view text);
// Presses and releases the left button at a client point through the X server itself (XTest),
// so the click lands on whatever is on top there: an edit line, a dialog button or the drawing.
void click_at(NativeWindow& window, int x, int y);
// The same with the right button (a context menu's click).
void right_click_at(NativeWindow& window, int x, int y);
// Presses the OK button of a shown message box (show_message), as the user would; its title and
// text joined by a line feed, or nothing when none shows.
[[nodiscard]] std::optional<std::string> answer_message_box();
// The texts of the entries of the popup menu shown now (popup_menu), in order, separators left
// out; the enabled entry whose text is `choose` is chosen, and with none the menu is dismissed.
// Nothing when no menu shows.
[[nodiscard]] std::optional<std::vector<std::string>> answer_popup_menu(std::string_view choose);

}  // namespace zephrakon::platform
