#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/text_measure.h"
#include "window/projects/project_info.h"
#include "window/shell/rect.h"
#include "window/shell/ui_fonts.h"

// The main window's geometry, shared by its painters and its hit test. Lengths are 96-dpi units
// scaled to the window's DPI; rectangles are client pixels of a left-to-right layout.
namespace zephrakon::window {

struct MainMetrics {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dpi = 96;
    std::int32_t new_label_width = 0;  // the "+ New project" label in semibold13 plus 24 units
    std::int32_t panel_left = 0;       // the project panel's left edge while it shows, else 0
    bool shared_card = false;          // the Shared sites card takes the list's bottom 60
    bool update_bar = false;           // the update bar shows below the top bar
    std::int32_t notice_room = 0;      // kept free above the status strip for the toast
    [[nodiscard]] std::int32_t s(std::int32_t length) const;
};

[[nodiscard]] Rect settings_button_rect(const MainMetrics& m);
[[nodiscard]] Rect new_button_rect(const MainMetrics& m);
[[nodiscard]] Rect search_box_rect(const MainMetrics& m);
[[nodiscard]] std::int32_t header_height(const MainMetrics& m);
[[nodiscard]] Rect list_rect(const MainMetrics& m);
[[nodiscard]] Rect list_view_rect(const MainMetrics& m);
[[nodiscard]] Rect status_strip_rect(const MainMetrics& m);
// Where the connection banner sits over the first-run page, which has no status strip.
[[nodiscard]] Rect first_run_banner_rect(const MainMetrics& m);
[[nodiscard]] std::int32_t row_height(const MainMetrics& m);
// A rectangle of the layout where it is in the window's own pixels: mirrored in a right-to-left
// window, as the painters draw it. Edit lines and tooltips sit there.
[[nodiscard]] Rect window_pixels(const MainMetrics& m, const Rect& rect, bool right_to_left);

// What the row's state place shows: 0 the state, 1 the download button, 2 progress.
enum class BadgeKind : std::uint8_t { state = 0, download = 1, progress = 2 };

struct RowLayout {
    std::size_t project = 0;  // index into the snapshot's project list
    std::string name;
    Rect row;
    Rect switch_rect;
    Rect badge;
    std::string badge_text;
    BadgeKind badge_kind = BadgeKind::state;
    std::vector<Rect> chips;
    std::vector<std::string> chip_texts;
    Rect name_rect;  // the first line
    Rect second_line;
    Rect address;  // empty unless the address is a local one
};

// A row's badge: its text and kind, worked out by the window's list state.
struct RowBadge {
    std::string text;
    BadgeKind kind = BadgeKind::state;
};

// One record per visible row at scroll offset `scroll`.
[[nodiscard]] std::vector<RowLayout> layout_rows(const MainMetrics& m, const std::vector<window::ProjectInfo>& projects,
                                                 const std::vector<std::size_t>& visible,
                                                 const std::vector<RowBadge>& badges, std::int32_t scroll,
                                                 platform::TextMeasure& measure, const UiFonts& fonts,
                                                 bool right_to_left);

// The largest list scroll offset for `rows` rows.
[[nodiscard]] std::int32_t largest_list_scroll(const MainMetrics& m, std::size_t rows);

}  // namespace zephrakon::window
