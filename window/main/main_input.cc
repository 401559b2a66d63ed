/*
 * Turns pointer positions and key presses in the main window into plain values for the caller to
 * act on. hit_test compares a point with the laid-out rectangles and names one target, which
 * pointer_cursor maps to a cursor. list_key edits the caller's ListFocus and returns an action for
 * anything beyond moving the row, while next_focus_place and scroll_to_row work out the next
 * keyboard stop and scroll offset. Nothing is stored between calls, so the rows and metrics passed
 * in must come from the same layout.
 */
#include "window/main/main_input.h"

#include <algorithm>

#include "platform/ui/window_messages.h"

namespace zephrakon::window {

namespace {

HitTarget row_target(HitKind kind, int index, const RowLayout& row)
{
    return {kind, index, row.name};
}

}  // namespace

// The first match wins, so the order of the tests is the priority: banner, scroll bar, header
// buttons, then rows.
HitTarget hit_test(const HitScene& scene, std::int32_t x, std::int32_t y)
{
    const auto& m = scene.metrics;
    if (scene.banner_shown && status_strip_rect(m).contains(x, y))
        return {HitKind::banner, -1, {}};
    if (scene.list_bar_owns)
        return {};
    if (new_button_rect(m).contains(x, y))
        return {HitKind::new_project, -1, {}};
    if (settings_button_rect(m).contains(x, y))
        return {HitKind::settings, -1, {}};
    // Rows scrolled partly out of view keep their full rectangles, so without the view check their
    // hidden parts could still be hit.
    if (scene.rows == nullptr || !list_view_rect(m).contains(x, y))
        return {};
    for (std::size_t i = 0; i < scene.rows->size(); ++i) {
        const auto& row = (*scene.rows)[i];
        if (!row.row.contains(x, y))
            continue;
        auto index = static_cast<int>(i);
        if (row.switch_rect.contains(x, y))
            return row_target(HitKind::row_switch, index, row);
        if (row.badge_kind == BadgeKind::download && row.badge.contains(x, y))
            return row_target(HitKind::row_download, index, row);
        if (row.address.contains(x, y))
            return row_target(HitKind::row_address, index, row);
        return row_target(HitKind::row, index, row);
    }
    return {};
}

platform::CursorKind pointer_cursor(const HitTarget& target, bool banner_clickable, bool busy)
{
    using platform::CursorKind;
    if (busy)
        return CursorKind::busy;
    switch (target.kind) {
    case HitKind::row_switch:
    case HitKind::row_address:
    case HitKind::row_download:
        return CursorKind::hand;
    case HitKind::banner:
        return banner_clickable ? CursorKind::hand : CursorKind::arrow;
    default:
        return CursorKind::arrow;
    }
}

KeyAction list_key(ListFocus& focus, const KeyInput& input, std::size_t rows, int page, bool banner_clickable,
                   bool& moved)
{
    using namespace platform;
    moved = false;
    // Tested ahead of the range check below, which would drop the comma key.
    if (input.control && !input.alt && input.key == VK_OEM_COMMA)
        return KeyAction::open_settings;
    if (input.control && !input.alt && input.key == 'N')
        return KeyAction::open_wizard;
    if (input.key < VK_TAB || input.key > VK_F1 + 4)
        return KeyAction::none;
    int last = static_cast<int>(rows) - 1;
    int target = focus.focused_row;
    page = std::max(page, 1);
    switch (input.key) {
    case VK_TAB:
        return KeyAction::focus_search;
    case VK_RETURN:
        return focus.focused_row >= 0 ? KeyAction::select_focused : KeyAction::none;
    case VK_ESCAPE:
        return KeyAction::close_panel;
    case VK_SPACE:
        return focus.focused_row >= 0 ? KeyAction::toggle_focused : KeyAction::none;
    // With 10 rows, row 7 focused and a page of 5, Page Down gives min(9, 12) = 9 and Page Up
    // gives 2. From no focus (-1), Down gives row 0.
    case VK_PRIOR:
        target = std::max(0, focus.focused_row - page);
        break;
    case VK_NEXT:
        target = std::min(last, focus.focused_row + page);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = last;
        break;
    case VK_UP:
        target = std::max(0, focus.focused_row - 1);
        break;
    case VK_DOWN:
        target = std::min(last, focus.focused_row + 1);
        break;
    case 'F':
        return input.control ? KeyAction::select_search : KeyAction::none;
    case VK_F1 + 4:
        return banner_clickable ? KeyAction::start_service : KeyAction::refresh;
    default:
        return KeyAction::none;
    }
    // Only the navigation keys get here. `moved` is set even when the row stays the same, as at
    // either end or in an empty list.
    moved = true;
    focus.focus_marks = true;
    // An empty list makes last -1, and std::clamp needs a low bound no higher than its high one,
    // so that case is decided first.
    focus.focused_row = rows == 0 ? -1 : std::clamp(target, 0, last);
    return KeyAction::none;
}

namespace {

// How many elements a place holds now; 0: it can't take the keyboard.
int stop_size(const FocusStops& stops, FocusStop stop)
{
    switch (stop) {
    case FocusStop::update_bar:
        return stops.update_bar ? 1 : 0;
    case FocusStop::list:
        return stops.list ? 1 : 0;
    case FocusStop::panel:
        return std::max(stops.panel, 0);
    case FocusStop::shared:
        return std::max(stops.shared, 0);
    case FocusStop::new_project:
        return stops.new_project ? 1 : 0;
    default:
        return 1;  // the search line and the settings button always can
    }
}

}  // namespace

FocusPlace next_focus_place(const FocusStops& stops, FocusPlace from, bool backwards)
{
    constexpr int count = static_cast<int>(FocusStop::settings) + 1;
    const int step = backwards ? -1 : 1;
    const int size = stop_size(stops, from.stop);
    const int inside = from.index + step;
    // Both the old and the new index must exist: with 3 panel elements, 1 goes forward to 2, but 2
    // leaves the panel. An index past the end of a panel that shrank leaves it too.
    if (size > 1 && from.index >= 0 && from.index < size && inside >= 0 && inside < size)
        return {from.stop, inside};
    auto at = static_cast<int>(from.stop);
    for (int walked = 0; walked < count; ++walked) {
        // Adding count keeps the remainder non-negative: backwards from search is (0 - 1 + 7) % 7
        // = 6, the settings button.
        at = (at + step + count) % count;
        const auto stop = static_cast<FocusStop>(at);
        if (const int next = stop_size(stops, stop); next > 0)
            return {stop, backwards ? next - 1 : 0};
    }
    return {FocusStop::search, 0};
}

std::int32_t scroll_to_row(int row, std::int32_t offset, std::int32_t view_height, std::int32_t row_height)
{
    if (row < 0)
        return offset;
    auto top = row * row_height;
    if (top < offset)
        return top;
    // With 60-high rows, a 300-high view and offset 0, row 6 starts at 360, so the offset becomes
    // 360 - 300 + 60 = 120.
    if (offset + view_height < top + row_height)
        return top - view_height + row_height;
    return offset;
}

}  // namespace zephrakon::window
