#pragma once

#include <cstdint>

namespace zephrakon::platform {

// The virtual key code of a GDK key value (letters as their upper-case letter, Tab for
// Shift+Tab too); 0 for keys the windows don't handle.
[[nodiscard]] std::uint32_t virtual_key_of(std::uint32_t keyval);

// The character a key press types into a window (Tab, Enter, Escape and Backspace as their
// control codes), or 0: none with Ctrl or Alt held, none for keys without a character.
[[nodiscard]] std::uint32_t character_of(std::uint32_t keyval, std::uint32_t modifier_state);

}  // namespace zephrakon::platform
