#pragma once

#include <cstddef>
#include <cstdint>

// The list's keyboard handling, from the layout alone (no window needed).
namespace zephrakon::window {

// What a key asks of the window once the list has moved its focus.
enum class KeyAction : std::uint8_t {
    none,
    select_focused,
    close_panel,
    toggle_focused,
    focus_search,
    select_search,  // focus the search box and select its text
    start_service,
    refresh,
    open_settings,
    open_wizard,
};

struct ListFocus {
    int focused_row = -1;
    bool focus_marks = false;
};

struct KeyInput {
    std::uint32_t key = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// The list's keys: moves the focused row (focus marks on after a move) and names the action.
// `page` is the rows that fit the view (at least 1).
[[nodiscard]] KeyAction list_key(ListFocus& focus, const KeyInput& input, std::size_t rows, int page,
                                 bool banner_clickable, bool& moved);

// The list scroll offset that shows `row` whole (unchanged when it does already).
[[nodiscard]] std::int32_t scroll_to_row(int row, std::int32_t offset, std::int32_t view_height,
                                         std::int32_t row_height);

}  // namespace zephrakon::window
