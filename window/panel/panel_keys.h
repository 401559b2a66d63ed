#pragma once

#include <cstdint>
#include <vector>

#include "window/panel/panel_input.h"

// What a key does while the project panel has the keyboard: moves the focus along the panel's
// order, or names what the window is to do. From the order and the focus alone.
namespace zephrakon::window {

enum class PanelKeyAction : std::uint8_t {
    none,
    moved,      // the focus moved on: scroll it into view, show the rings
    to_list,    // Shift+Tab on the first element of a wide window: the list has the keyboard
    to_search,  // the search box takes the keyboard
    activate,   // Enter or Space on the focused element
    close,      // Esc
    page_up,
    page_down,
    first_tab,      // Home on a tab
    last_tab,       // End on a tab
    scroll_top,     // Home elsewhere
    scroll_bottom,  // End elsewhere
    previous_tab,
    next_tab,
    refresh,  // F5
};

struct PanelKey {
    std::uint32_t key = 0;
    bool shift = false;
    bool control = false;
};

// `focus` is clamped into the order first (and -1 when the order is empty); Tab and Shift+Tab
// move it, leaving the panel past either end.
[[nodiscard]] PanelKeyAction panel_key_action(const std::vector<PanelHit>& order, int& focus, const PanelKey& key,
                                              bool right_to_left, bool wide);

}  // namespace zephrakon::window
