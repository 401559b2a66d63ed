/*
 * Turns presses, moves and timer ticks into scroll positions and draws the bar. A layout must come
 * first, since it sets the track, the scale and the geometry that hit testing and painting use. A
 * press then starts a drag or a page repeat, which lasts until the button is released or the
 * operation is cancelled.
 */
#include "window/shell/scroll_bar.h"

#include <algorithm>
#include <utility>

#include "window/shell/dpi_scale.h"

namespace zephrakon::window {
namespace {

constexpr unsigned FirstRepeat = 350;
constexpr unsigned NextRepeat = 60;

}  // namespace

ScrollBar::ScrollBar(std::uintptr_t timer_id, std::function<void(std::int32_t position)> on_scroll)
    : timer_id_(timer_id)
    , on_scroll_(std::move(on_scroll))
{
}

std::int32_t ScrollBar::s(std::int32_t length) const
{
    return scale_length(length, dpi_);
}

void ScrollBar::layout(const Rect& track, std::int32_t content_height, std::int32_t position, std::int32_t dpi)
{
    track_ = track;
    position_ = position;
    dpi_ = dpi;
    // The view is taken to be as tall as the track, and the thumb never shrinks below 24 px at 96
    // dpi unless the track itself is shorter.
    geometry_ = {track.top, track.bottom, track.bottom - track.top, content_height, s(24)};
}

bool ScrollBar::hit(std::int32_t x, std::int32_t y) const
{
    return geometry_.scrollable() && x >= track_.right - s(12) && x < track_.right && y >= track_.top &&
        y < track_.bottom;
}

bool ScrollBar::on_mouse_down(platform::WindowServices& window, std::int32_t x, std::int32_t y)
{
    if (!hit(x, y)) {
        return false;
    }
    // After the hit test above the point is within a scrollable track, so anything but 2, the
    // thumb, is the track before or after it.
    if (geometry_.hit(position_, y) == 2) {
        mode_ = Mode::dragging;
        grab_offset_ = geometry_.grab_offset(position_, y);
    } else {
        mode_ = Mode::page_repeat;
        page_y_ = y;
        page(window);
        window.set_timer(timer_id_, FirstRepeat);
    }
    window.set_capture();
    window.invalidate();
    return true;
}

void ScrollBar::page(platform::WindowServices& window)
{
    // A page leaves 24 px of the old view visible: at 96 dpi a view of 600 moves by 576, while a
    // view of 40 moves by the minimum of 24.
    const std::int32_t step = std::max(geometry_.view - s(24), s(24));
    const std::int32_t next = geometry_.page_position(position_, page_y_, step);
    // No movement means that the thumb has reached the pointer or the content its end, so the
    // repeat stops.
    if (next == position_) {
        window.kill_timer(timer_id_);
        return;
    }
    // The position is stored before the callback, so a layout made from inside it has the last
    // word.
    position_ = next;
    on_scroll_(next);
}

bool ScrollBar::on_timer(platform::WindowServices& window, std::uintptr_t timer_id)
{
    if (timer_id != timer_id_) {
        return false;
    }
    if (mode_ != Mode::page_repeat) {
        window.kill_timer(timer_id_);
        return true;
    }
    // The timer is set again before paging, because the page may stop it; the other order would
    // restart a finished repeat.
    window.set_timer(timer_id_, NextRepeat);
    page(window);
    return true;
}

bool ScrollBar::on_mouse_move(platform::WindowServices&, std::int32_t x, std::int32_t y)
{
    switch (mode_) {
    case Mode::dragging: {
        // Only y counts during a drag, so the pointer may stray sideways off the bar.
        const std::int32_t next = geometry_.drag_position(grab_offset_, y);
        if (next != position_) {
            position_ = next;
            on_scroll_(next);
        }
        return true;
    }
    case Mode::page_repeat:
        page_y_ = y;
        return true;
    case Mode::idle:
        break;
    }
    const bool over = hit(x, y);
    if (over == hover_) {
        return false;
    }
    hover_ = over;
    return true;
}

bool ScrollBar::on_mouse_up(platform::WindowServices& window)
{
    if (mode_ == Mode::idle) {
        return false;
    }
    // The mode goes idle before the capture is released, so a capture change routed to cancel
    // during the release finds nothing left to do.
    mode_ = Mode::idle;
    window.kill_timer(timer_id_);
    if (window.has_capture()) {
        window.release_capture();
    }
    window.invalidate();
    return true;
}

void ScrollBar::cancel(platform::WindowServices& window)
{
    if (mode_ == Mode::idle) {
        return;
    }
    mode_ = Mode::idle;
    window.kill_timer(timer_id_);
    window.invalidate();
}

bool ScrollBar::take_hover()
{
    return std::exchange(hover_, false);
}

void ScrollBar::paint(Canvas& canvas, const Palette& palette) const
{
    if (!geometry_.scrollable()) {
        return;
    }
    const bool active = hover_ || mode_ != Mode::idle;
    // At 96 dpi with the track's right edge at 500, the bar spans 494 to 498 when idle and 490 to
    // 498 when active.
    const std::int32_t width = active ? s(8) : s(4);
    const std::int32_t inset = s(2);
    const std::int32_t left = track_.right - inset - width;
    const std::int32_t right = track_.right - inset;
    const float radius = static_cast<float>(width) / 2;
    if (active) {
        canvas.fill_round_rect({left, track_.top + inset, right, track_.bottom - inset}, radius, palette[32]);
    }
    const std::int32_t top = scroll_thumb(geometry_, position_);
    const std::int32_t length = geometry_.thumb_length();
    canvas.fill_round_rect({left, top + inset, right, top + length - inset}, radius, active ? palette[2] : palette[18]);
}

}  // namespace zephrakon::window
