/*
 * Converts between scroll positions and thumb places on the track. The thumb's free run, the track
 * less the thumb, stands for the whole scroll range, and both drawing and hit testing take the
 * thumb's top from the same function, so they agree. Products are formed in 64 bits and results
 * clamped to the range.
 */
#include "window/shell/scroll_geometry.h"

#include <algorithm>

namespace zephrakon::window {
namespace {

// (a + b/2) / b for values that are not negative.
std::int64_t half_up(std::int64_t a, std::int64_t b)
{
    return (a + b / 2) / b;
}

std::int32_t clamp_to(std::int64_t value, std::int32_t high)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, high));
}

}  // namespace

std::int32_t ScrollGeometry::track() const
{
    return std::max(0, track_bottom - track_top);
}
std::int32_t ScrollGeometry::range() const
{
    return std::max(0, content - view);
}

std::int32_t ScrollGeometry::thumb_length() const
{
    // Also keeps the division below from dividing by zero.
    if (content <= 0) {
        return track();
    }
    const std::int64_t length = half_up(static_cast<std::int64_t>(track()) * view, content);
    // The minimum is applied before the track's limit, so a short track wins. With track and view
    // 600 and a minimum of 24, content of 2400 gives 150, and content of 60000 gives 6, raised to
    // 24.
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::max<std::int64_t>(length, min_thumb), track()));
}

std::int32_t scroll_thumb(const ScrollGeometry& geometry, std::int32_t position)
{
    const std::int32_t range = geometry.range();
    if (range < 1) {
        return geometry.track_top;
    }
    const std::int64_t free = geometry.track() - geometry.thumb_length();
    // With a free run of 450 and a range of 1800, position 900 puts the thumb 225 below the
    // track's top.
    return geometry.track_top + static_cast<std::int32_t>(half_up(free * clamp_to(position, range), range));
}

bool ScrollGeometry::scrollable() const
{
    return view > 0 && view < content && track() > 0;
}

std::uint8_t ScrollGeometry::hit(std::int32_t position, std::int32_t y) const
{
    if (!scrollable() || y < track_top || y >= track_bottom) {
        return 0;
    }
    const std::int32_t top = scroll_thumb(*this, position);
    if (y < top) {
        return 1;
    }
    return y >= top + thumb_length() ? 3 : 2;
}

std::int32_t ScrollGeometry::grab_offset(std::int32_t position, std::int32_t y) const
{
    return y - scroll_thumb(*this, position);
}

std::int32_t ScrollGeometry::drag_position(std::int32_t grab, std::int32_t y) const
{
    const std::int32_t free = track() - thumb_length();
    if (free < 1) {
        return 0;
    }
    // The reverse of scroll_thumb: y less the grab offset is the wanted thumb top. With the track
    // at 0, a grab of 10 and y 235, the offset is 225, which gives position 900 for the same run
    // and range.
    const std::int32_t offset = clamp_to(static_cast<std::int64_t>(y) - grab - track_top, free);
    return clamp_to(half_up(static_cast<std::int64_t>(range()) * offset, free), range());
}

std::int32_t ScrollGeometry::page_position(std::int32_t position, std::int32_t y, std::int32_t page) const
{
    // A page of 1, 0 or less steps by 1, so a step always has a direction.
    const std::int32_t step = page < 2 ? 1 : page;
    if (scrollable() && y >= track_top && y < track_bottom) {
        const std::int32_t top = scroll_thumb(*this, position);
        if (y < top) {
            return clamp_to(static_cast<std::int64_t>(position) - step, range());
        }
        if (y >= top + thumb_length()) {
            return clamp_to(static_cast<std::int64_t>(position) + step, range());
        }
    }
    // A point on the thumb or off the track doesn't page, but the position is still brought into
    // range.
    return clamp_to(position, range());
}

}  // namespace zephrakon::window
