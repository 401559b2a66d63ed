#include "window/main/list_keys.h"

#include <algorithm>

#include "platform/ui/window_messages.h"

namespace zephrakon::window {

KeyAction list_key(ListFocus& focus, const KeyInput& input, std::size_t rows, int page, bool banner_clickable,
                   bool& moved)
{
    using namespace platform;
    moved = false;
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
    moved = true;
    focus.focus_marks = true;
    focus.focused_row = rows == 0 ? -1 : std::clamp(target, 0, last);
    return KeyAction::none;
}

std::int32_t scroll_to_row(int row, std::int32_t offset, std::int32_t view_height, std::int32_t row_height)
{
    if (row < 0)
        return offset;
    auto top = row * row_height;
    if (top < offset)
        return top;
    if (offset + view_height < top + row_height)
        return top - view_height + row_height;
    return offset;
}

}  // namespace zephrakon::window
