#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/window_services.h"
#include "window/shell/canvas.h"
#include "window/shell/rect.h"
#include "window/shell/scroll_geometry.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {

// A thin overlay scroll bar inside the right edge of a scrolled area: 4 px at 96 dpi when
// idle, 8 while hovered or used, hit over its last 12. Turns the pointer into new positions,
// told through `on_scroll`. The owner routes the pointer, its timers and capture changes here
// and repaints when an operation answers true. UI thread only.
class ScrollBar {
public:
    enum class Mode : std::uint8_t { idle = 0, dragging = 1, page_repeat = 2 };

    ScrollBar(std::uintptr_t timer_id, std::function<void(std::int32_t position)> on_scroll);

    void layout(const Rect& track, std::int32_t content_height, std::int32_t position, std::int32_t dpi);
    [[nodiscard]] bool hit(std::int32_t x, std::int32_t y) const;
    bool on_mouse_down(platform::WindowServices& window, std::int32_t x, std::int32_t y);
    bool on_mouse_move(platform::WindowServices& window, std::int32_t x, std::int32_t y);
    bool on_mouse_up(platform::WindowServices& window);
    bool on_timer(platform::WindowServices& window, std::uintptr_t timer_id);
    void page(platform::WindowServices& window);
    void cancel(platform::WindowServices& window);
    // Answers the hover flag and clears it (the pointer left the window).
    bool take_hover();
    // Pass 0 of a paint.
    void paint(Canvas& canvas, const Palette& palette) const;

    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] std::int32_t position() const { return position_; }
    [[nodiscard]] const ScrollGeometry& geometry() const { return geometry_; }
    [[nodiscard]] bool hovered() const { return hover_; }

private:
    [[nodiscard]] std::int32_t s(std::int32_t length) const;

    std::uintptr_t timer_id_;                      // the owner's window timer for page repeat
    std::function<void(std::int32_t)> on_scroll_;  // told every new position
    Rect track_;
    ScrollGeometry geometry_;
    std::int32_t position_ = 0;
    std::int32_t dpi_ = 96;
    Mode mode_ = Mode::idle;
    std::int32_t grab_offset_ = 0;  // dragging: where the thumb was taken, from its top
    std::int32_t page_y_ = 0;       // page repeat: the pointer's y the pages go towards
    bool hover_ = false;
};

}  // namespace zephrakon::window
