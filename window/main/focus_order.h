#pragma once

#include <cstdint>

// Where Tab and Shift+Tab move the keyboard through the main window.
namespace zephrakon::window {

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

}  // namespace zephrakon::window
