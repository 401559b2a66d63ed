/*
 * Turns a key press into an action for the window to carry out, changing nothing but the focus
 * index it is given. Ctrl+Tab is settled first and leaves the focus alone; for other keys the
 * focus is brought into range before the key is looked at.
 */
#include "window/panel/panel_keys.h"

#include <algorithm>

#include "platform/ui/window_messages.h"

namespace zephrakon::window {

using namespace platform;

namespace {

// Needs a focus inside a non-empty order, which the caller's clamp ensures.
PanelKeyAction tab_key(const std::vector<PanelHit>& order, int& focus, bool backwards, bool wide)
{
    auto last = static_cast<int>(order.size()) - 1;
    if (!backwards && focus == last) {
        focus = -1;
        return PanelKeyAction::to_search;
    }
    if (backwards && focus == 0) {
        focus = -1;
        return wide ? PanelKeyAction::to_list : PanelKeyAction::to_search;
    }
    focus += backwards ? -1 : 1;
    return PanelKeyAction::moved;
}

}  // namespace

PanelKeyAction panel_key_action(const std::vector<PanelHit>& order, int& focus, const PanelKey& key, bool right_to_left,
                                bool wide)
{
    if (key.control && key.key == VK_TAB)
        return key.shift ? PanelKeyAction::previous_tab : PanelKeyAction::next_tab;
    // Must come before the clamp, whose upper bound would be -1 here.
    if (order.empty()) {
        focus = -1;
        return PanelKeyAction::none;
    }
    // An order that shrank can leave the focus past its end: 9 in an order of 6 becomes 5, and -1
    // becomes 0.
    focus = std::clamp(focus, 0, static_cast<int>(order.size()) - 1);
    bool on_tab = order[static_cast<std::size_t>(focus)].kind == PanelHitKind::tab;
    switch (key.key) {
    case VK_TAB:
        return tab_key(order, focus, key.shift, wide);
    case VK_RETURN:
    case VK_SPACE:
        return PanelKeyAction::activate;
    case VK_ESCAPE:
        return PanelKeyAction::close;
    case VK_PRIOR:
        return PanelKeyAction::page_up;
    case VK_NEXT:
        return PanelKeyAction::page_down;
    case VK_HOME:
        return on_tab ? PanelKeyAction::first_tab : PanelKeyAction::scroll_top;
    case VK_END:
        return on_tab ? PanelKeyAction::last_tab : PanelKeyAction::scroll_bottom;
    case VK_LEFT:
    case VK_RIGHT:
        if (!on_tab)
            return PanelKeyAction::none;
        // Right means next when reading left to right and previous when reading right to left;
        // Left is the reverse.
        return (key.key == VK_RIGHT) != right_to_left ? PanelKeyAction::next_tab : PanelKeyAction::previous_tab;
    case VK_F1 + 4:
        return PanelKeyAction::refresh;
    default:
        return PanelKeyAction::none;
    }
}

}  // namespace zephrakon::window
