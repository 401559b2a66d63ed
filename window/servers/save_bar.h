#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "window/settings/settings_host.h"
#include "window/shell/rect.h"

// The server pages' footer: Save and Discard at the end of the row, the note saying what a save
// applies beside them, wrapped to the room left. UI thread.
namespace zephrakon::window {

struct SaveBar {
    window::Rect save;
    window::Rect discard;
    window::Rect apply_note;
    // Below the bar and its bottom margin.
    std::int32_t bottom = 0;
};

// Lays the bar from left to right (page pixels, before mirroring); `top_for` gets the bar's height
// (the wrapped note may be taller than the buttons) and says where its top goes, which is how a page
// keeps the bar near the window's bottom edge.
[[nodiscard]] SaveBar layout_save_bar(SettingsHost& host, std::int32_t left, std::int32_t right, std::string_view note,
                                      const std::function<std::int32_t(std::int32_t bar_height)>& top_for);

}  // namespace zephrakon::window
