// The list's keys and its scrolling to the focused row.
#include "window/main/list_keys.h"

#include <gtest/gtest.h>

#include "platform/ui/window_messages.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// Runs one key press at a time through list_key and checks what it changed in the focus, which
// action it asks the window for, and whether it counted as a move.
TEST(MainKeys, ListKeysMoveTheFocus)
{
    const struct {
        const char* name;
        int from;
        // The third value of a KeyInput is Ctrl and the fourth Alt. Ctrl+Alt+N must not act as
        // Ctrl+N. The function keys have consecutive codes, so VK_F1 + 4 is F5.
        KeyInput input;
        std::size_t rows;
        // Rows per page. Page Down from row 1 with a page of 3 gives row 4; with a page of 0 it
        // still moves by one row, to 2.
        int page;
        int to;
        KeyAction action;
        // True for a movement key even when the focus can't go further, as on the last row or in a
        // list without rows.
        bool moved;
    } cases[] = {
        {"down from no focus", -1, {VK_DOWN}, 5, 3, 0, KeyAction::none, true},
        {"up from no focus", -1, {VK_UP}, 5, 3, 0, KeyAction::none, true},
        {"down on the last", 4, {VK_DOWN}, 5, 3, 4, KeyAction::none, true},
        {"page down", 1, {VK_NEXT}, 5, 3, 4, KeyAction::none, true},
        {"page down with a tiny view", 1, {VK_NEXT}, 5, 0, 2, KeyAction::none, true},
        {"page up", 4, {VK_PRIOR}, 5, 3, 1, KeyAction::none, true},
        {"home", 3, {VK_HOME}, 5, 3, 0, KeyAction::none, true},
        {"end", 0, {VK_END}, 5, 3, 4, KeyAction::none, true},
        {"down without rows", -1, {VK_DOWN}, 0, 3, -1, KeyAction::none, true},
        {"space toggles", 2, {VK_SPACE}, 5, 3, 2, KeyAction::toggle_focused, false},
        {"space without focus", -1, {VK_SPACE}, 5, 3, -1, KeyAction::none, false},
        {"enter selects", 2, {VK_RETURN}, 5, 3, 2, KeyAction::select_focused, false},
        {"escape", 2, {VK_ESCAPE}, 5, 3, 2, KeyAction::close_panel, false},
        {"tab", 2, {VK_TAB}, 5, 3, 2, KeyAction::focus_search, false},
        {"ctrl f", 2, {'F', false, true}, 5, 3, 2, KeyAction::select_search, false},
        {"f alone", 2, {'F'}, 5, 3, 2, KeyAction::none, false},
        {"ctrl comma", 2, {VK_OEM_COMMA, false, true}, 5, 3, 2, KeyAction::open_settings, false},
        {"ctrl n", 2, {'N', false, true}, 5, 3, 2, KeyAction::open_wizard, false},
        {"ctrl alt n", 2, {'N', false, true, true}, 5, 3, 2, KeyAction::none, false},
        {"f5", 2, {VK_F1 + 4}, 5, 3, 2, KeyAction::refresh, false},
        {"f6 is not the list's", 2, {VK_F1 + 5}, 5, 3, 2, KeyAction::none, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ListFocus focus{row.from, false};
        bool moved = false;
        EXPECT_EQ(list_key(focus, row.input, row.rows, row.page, false, moved), row.action);
        EXPECT_EQ(focus.focused_row, row.to);
        EXPECT_EQ(moved, row.moved);
        // The marks start out false, so this shows that movement keys switch them on and the other
        // keys leave them as they were.
        EXPECT_EQ(focus.focus_marks, row.moved);
    }
    ListFocus focus;
    bool moved = false;
    // With the fifth argument set, F5 starts the service; in the table, where it is false, the
    // same key refreshes.
    EXPECT_EQ(list_key(focus, {VK_F1 + 4}, 5, 3, true, moved), KeyAction::start_service);
}

TEST(MainKeys, ScrollToRow)
{
    // Without a focused row the scroll position stays at 50.
    EXPECT_EQ(scroll_to_row(-1, 50, 300, 60), 50);
    EXPECT_EQ(scroll_to_row(0, 50, 300, 60), 0);
    // Row 4 spans 240 to 300 and just fits a view of 300, so nothing scrolls. Row 5 ends at 360,
    // so the list scrolls by the missing 60.
    EXPECT_EQ(scroll_to_row(4, 0, 300, 60), 0);
    EXPECT_EQ(scroll_to_row(5, 0, 300, 60), 60);
}

}  // namespace
}  // namespace zephrakon::window
