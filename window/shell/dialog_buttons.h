#pragma once

#include <cstdint>

#include "platform/ui/modal_dialog.h"

// The button row the project dialogs end with.
namespace zephrakon::window {

// The OK button `ok_id` and Cancel at the right of a 280-unit dialog, from `y`; the dialog ends
// under them.
void end_buttons(platform::DialogTemplate& dialog, int ok_id, std::uint32_t ok_style, std::uint32_t cancel_style,
                 int y);

}  // namespace zephrakon::window
