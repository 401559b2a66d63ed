#pragma once

#include <string>
#include <vector>

#include "platform/ui/image_surface.h"
#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// One entry of a popup menu; `icon`, when given, must live until the menu closes.
struct MenuEntry {
    int id = 0;  // what popup_menu answers when it is chosen; 0 for a separator
    std::string text;
    bool enabled = true;
    bool checked = false;
    bool separator = false;
    const ImageSurface* icon = nullptr;
};

// Shows the menu at (x, y) of the window's client area and waits until it closes; the answer is
// the chosen entry's id, 0 when none was chosen. Escape or a click elsewhere closes it.
[[nodiscard]] int popup_menu(NativeWindow& owner, const std::vector<MenuEntry>& entries, int x, int y,
                             bool right_to_left);

}  // namespace zephrakon::platform
