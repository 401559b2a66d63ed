// The panel's keys: Tab walks the order and leaves it at either end, arrows switch tabs (the
// other way round in a right-to-left language), Home and End choose tabs only on a tab.
#include "window/panel/panel_keys.h"

#include <gtest/gtest.h>

#include "platform/ui/window_messages.h"
#include "window/panel/shared_card.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// The smallest round with the cases that matter: index 0 is a tab, 1 is neither a tab nor the end,
// 2 is the close button at the end.
const std::vector<PanelHit> Order{{PanelHitKind::tab, 0}, {PanelHitKind::open, 0}, {PanelHitKind::close, -1}};

TEST(PanelKeys, EachKeyNamesWhatTheWindowDoes)
{
    struct Row {
        const char* name;
        int focus;
        // The key, then shift, then ctrl; a modifier left out of a row is false.
        PanelKey key;
        bool right_to_left;
        // Decides just where Shift+Tab leaves to from the first element: the list when the panel
        // stands beside it, otherwise the search box.
        bool wide;
        PanelKeyAction expected;
        // -1 once the focus has left the panel. A focus out of range is first brought back in, so
        // 9 activates 2 and -1 activates 0.
        int focus_after;
    };
    // Ctrl+Tab switches tabs from any element, the arrows just from a tab. Off a tab, End scrolls
    // the page instead of choosing the last tab. F5 is written as F1 + 4 because the function
    // keys' codes follow one another.
    const Row rows[] = {
        {"tab moves on", 0, {VK_TAB}, false, true, PanelKeyAction::moved, 1},
        {"tab on the close button leaves for the search box", 2, {VK_TAB}, false, true, PanelKeyAction::to_search, -1},
        {"shift tab on the first goes back to the list", 0, {VK_TAB, true}, false, true, PanelKeyAction::to_list, -1},
        {"narrow: to the search box", 0, {VK_TAB, true}, false, false, PanelKeyAction::to_search, -1},
        {"a focus past the end is clamped", 9, {VK_RETURN}, false, true, PanelKeyAction::activate, 2},
        {"a negative focus is the first", -1, {VK_SPACE}, false, true, PanelKeyAction::activate, 0},
        {"ctrl tab", 1, {VK_TAB, false, true}, false, true, PanelKeyAction::next_tab, 1},
        {"ctrl shift tab", 1, {VK_TAB, true, true}, false, true, PanelKeyAction::previous_tab, 1},
        {"left on a tab", 0, {VK_LEFT}, false, true, PanelKeyAction::previous_tab, 0},
        {"right on a tab in Arabic", 0, {VK_RIGHT}, true, true, PanelKeyAction::previous_tab, 0},
        {"left elsewhere", 1, {VK_LEFT}, false, true, PanelKeyAction::none, 1},
        {"home on a tab", 0, {VK_HOME}, false, true, PanelKeyAction::first_tab, 0},
        {"end elsewhere", 1, {VK_END}, false, true, PanelKeyAction::scroll_bottom, 1},
        {"up does nothing", 1, {VK_UP}, false, true, PanelKeyAction::none, 1},
        {"escape", 1, {VK_ESCAPE}, false, true, PanelKeyAction::close, 1},
        {"f5", 1, {VK_F1 + 4}, false, true, PanelKeyAction::refresh, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A copy, because the call changes the focus that it's given.
        int focus = row.focus;
        EXPECT_EQ(panel_key_action(Order, focus, row.key, row.right_to_left, row.wide), row.expected);
        EXPECT_EQ(focus, row.focus_after);
    }
    // With nothing to focus there is no index to clamp to: 3 becomes -1 and the key does nothing.
    int focus = 3;
    EXPECT_EQ(panel_key_action({}, focus, {VK_TAB}, false, true), PanelKeyAction::none);
    EXPECT_EQ(focus, -1);
}

TEST(SharedCardKeys, TabAndTheArrowsStayInTheCardUntilItsEnd)
{
    const std::vector<SharedHitKind> order{SharedHitKind::switch_button, SharedHitKind::action,
                                           SharedHitKind::open_folder, SharedHitKind::gear};
    struct Row {
        const char* name;
        int focus;
        std::uint32_t key;
        bool shift;
        bool right_to_left;
        SharedKeyAction expected;
        // Unlike in the panel, leaving keeps the index: Tab on the gear goes to the search box
        // with the focus still 3.
        int focus_after;
    };
    // The arrows stop at both ends, and so does Shift+Tab on the switch; the answer is still
    // "moved", with the index unchanged. Tab on the gear and Up are the ways out. In Arabic, Left
    // means forward, so on the gear it has nowhere to go.
    const Row rows[] = {
        {"tab moves on", 1, VK_TAB, false, false, SharedKeyAction::moved, 2},
        {"tab on the gear leaves for the search box", 3, VK_TAB, false, false, SharedKeyAction::to_search, 3},
        {"shift tab on the switch stays", 0, VK_TAB, true, false, SharedKeyAction::moved, 0},
        {"right goes on", 0, VK_RIGHT, false, false, SharedKeyAction::moved, 1},
        {"right goes back in Arabic", 2, VK_RIGHT, false, true, SharedKeyAction::moved, 1},
        {"left on the gear in Arabic stays", 3, VK_LEFT, false, true, SharedKeyAction::moved, 3},
        {"up goes back to the list", 2, VK_UP, false, false, SharedKeyAction::to_list, 2},
        {"space on a focus past the end is the gear", 9, VK_SPACE, false, false, SharedKeyAction::activate, 3},
        {"escape", 0, VK_ESCAPE, false, false, SharedKeyAction::close_panel, 0},
        {"down does nothing", 0, VK_DOWN, false, false, SharedKeyAction::none, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        int focus = row.focus;
        EXPECT_EQ(shared_key_action(order, focus, row.key, row.shift, row.right_to_left), row.expected);
        EXPECT_EQ(focus, row.focus_after);
    }
}

}  // namespace
}  // namespace zephrakon::window
