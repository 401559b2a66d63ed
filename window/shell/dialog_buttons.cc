/*
 * Lays out the closing button row of a dialog and sets the dialog's height to match.
 */
#include "window/shell/dialog_buttons.h"

#include "platform/ui/window_messages.h"

namespace zephrakon::window {

namespace {

using namespace platform;

}  // namespace

// With y = 100 the buttons span 106 to 120 and the height becomes 130, leaving 10 units below.
void end_buttons(DialogTemplate& dialog, int ok_id, std::uint32_t ok_style, std::uint32_t cancel_style, int y)
{
    dialog.add_item(ok_id, DialogItemKind::button, 144, y + 6, 60, 14, WS_TABSTOP | ok_style);
    dialog.add_item(IDCANCEL, DialogItemKind::button, 210, y + 6, 60, 14, WS_TABSTOP | cancel_style);
    dialog.height = y + 30;
}

}  // namespace zephrakon::window
