#pragma once

#include <cstdint>

#include "platform/ui/text_measure.h"
#include "window/firstrun/first_run_page.h"
#include "window/shell/ui_fonts.h"

// Where each part of the first-run page sits, what a point hits and which rectangles a download
// row's texts take. Rectangles are client pixels of a left-to-right layout; the canvas mirrors
// them for a right-to-left language. Computed on every paint; UI thread.
namespace zephrakon::window {

struct FirstRunFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dpi = 96;
    std::int32_t banner_bottom = 0;  // the connection banner's bottom; 0 without one
};

// The layout of `page` at its scroll offset; `rows` are the page's download states.
[[nodiscard]] FirstRunLayout first_run_layout(const FirstRunPage& page, const std::vector<DownloadRow>& rows,
                                              const FirstRunFrame& frame, const UiFonts& fonts,
                                              platform::TextMeasure& measure);

// The item under (x, y) of the layout; none for nothing.
[[nodiscard]] FirstRunTarget first_run_hit(const FirstRunState& state, std::int32_t x, std::int32_t y);

// Where `item` lies in the layout; empty for an item the layout doesn't hold.
[[nodiscard]] Rect first_run_item_rect(const FirstRunLayout& layout, const FirstRunTarget& item);

struct DownloadRowRects {
    Rect name;
    Rect bar;  // empty unless the row downloads and there is room
    Rect status;
};

[[nodiscard]] DownloadRowRects first_run_download_row_rects(const FirstRunLayout& layout, const DownloadRow& row,
                                                            std::size_t index, std::int32_t dpi);

}  // namespace zephrakon::window
