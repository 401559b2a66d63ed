#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/native_window.h"
#include "window/main/main_layout.h"

// What lies under a point of the main window, from the layout alone (no window needed).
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

}  // namespace zephrakon::window
