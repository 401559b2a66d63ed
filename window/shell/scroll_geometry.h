#pragma once

#include <cstdint>

namespace zephrakon::window {

// The arithmetic of a hand-drawn scroll bar in integer pixels (64-bit products): where the
// thumb is and how long, what a point hits, where a drag or a page step puts the content.
struct ScrollGeometry {
    std::int32_t track_top = 0;
    std::int32_t track_bottom = 0;
    std::int32_t view = 0;     // visible length of the content
    std::int32_t content = 0;  // whole length of the content
    std::int32_t min_thumb = 0;

    [[nodiscard]] std::int32_t thumb_length() const;
    [[nodiscard]] bool scrollable() const;
    // 0 nothing, 1 the track before the thumb, 2 the thumb, 3 the track after it.
    [[nodiscard]] std::uint8_t hit(std::int32_t position, std::int32_t y) const;
    [[nodiscard]] std::int32_t grab_offset(std::int32_t position, std::int32_t y) const;
    [[nodiscard]] std::int32_t drag_position(std::int32_t grab, std::int32_t y) const;
    [[nodiscard]] std::int32_t page_position(std::int32_t position, std::int32_t y, std::int32_t page) const;

    [[nodiscard]] std::int32_t track() const;
    [[nodiscard]] std::int32_t range() const;
};

// The top of the thumb at a scroll position.
[[nodiscard]] std::int32_t scroll_thumb(const ScrollGeometry& geometry, std::int32_t position);

}  // namespace zephrakon::window
