#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/native_window.h"
#include "window/main/main_layout.h"

// What lies under a point of the main window, and the list's keyboard handling, from the layout
// alone (no window needed).
namespace zephrakon::window {

enum class HitKind : std::uint8_t {
    nothing = 0,
    row = 1,
    row_switch = 2,
    row_address = 3,
    new_project = 4,
    settings = 5,
    banner = 6,
    row_download = 7,
    // 8 to 22: the project panel's elements (PanelHitKind); 32 to 36: the Shared sites card's.
    panel_first = 8,
    panel_last = 22,
    // 23 to 31: the new-project wizard's items (WizardHit).
    wizard_first = 23,
    wizard_last = 31,
    shared_first = 32,
    shared_last = 36,
    // 37 to 47 are the first-run page's items (window/firstrun/first_run_state.h).
    update_notes = 48,
    update_cancel = 49,
    update_later = 50,
    update_now = 51,
};

struct HitTarget {
    HitKind kind = HitKind::nothing;
    int index = -1;
    std::string name;
    friend bool operator==(const HitTarget&, const HitTarget&) = default;
};

struct HitScene {
    MainMetrics metrics;
    const std::vector<RowLayout>* rows = nullptr;
    bool banner_shown = false;   // the status strip holds the banner
    bool list_bar_owns = false;  // the list's scroll bar owns the point
};

// The element under client point (x, y), with the row's index and project name for list kinds.
[[nodiscard]] HitTarget hit_test(const HitScene& scene, std::int32_t x, std::int32_t y);

// The pointer over the target: the hand over what a click opens or switches, the busy arrow
// while `busy` (a removed project's folder moves to the Trash, a backup is being planned).
[[nodiscard]] platform::CursorKind pointer_cursor(const HitTarget& target, bool banner_clickable, bool busy);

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

// The places Tab and Shift+Tab move the keyboard through, in this order and round again: the
// search line, the update bar, the project list, the project panel, the Shared sites card, "+ New
// project" and the settings button.
enum class FocusStop : std::uint8_t { search, update_bar, list, panel, shared, new_project, settings };

// Which places can take the keyboard now; the update bar and the list count as one stop each
// (the bar moves between its own buttons, the list keeps its focused row).
struct FocusStops {
    bool update_bar = false;   // the bar shows buttons
    bool list = false;         // rows are listed and shown
    int panel = 0;             // the project panel's focusable elements
    int shared = 0;            // the Shared sites card's
    bool new_project = false;  // "+ New project" can be pressed
};

struct FocusPlace {
    FocusStop stop = FocusStop::search;
    int index = 0;  // the element within the panel or the card
    friend bool operator==(const FocusPlace&, const FocusPlace&) = default;
};

// Where Tab (or Shift+Tab, `backwards`) goes from `from`: the next element of the panel or the card
// while there is one, else the next place that can take the keyboard (entered at its first element,
// or its last going backwards). A place that went away counts where it stood in the order.
[[nodiscard]] FocusPlace next_focus_place(const FocusStops& stops, FocusPlace from, bool backwards);

// The list scroll offset that shows `row` whole (unchanged when it does already).
[[nodiscard]] std::int32_t scroll_to_row(int row, std::int32_t offset, std::int32_t view_height,
                                         std::int32_t row_height);

}  // namespace zephrakon::window
