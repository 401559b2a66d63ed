#include "window/shell/icon_bitmap.h"

#include <algorithm>

#include "window/shell/icon_strokes.h"

namespace zephrakon::window {

float icon_bitmap_pen(std::int32_t size)
{
    return std::max(static_cast<float>(size) * 0.0625f * 1.3f, 1.0f);
}

std::optional<platform::ImageSurface> make_icon_bitmap(std::uint8_t kind, std::int32_t size, std::uint32_t colour,
                                                       bool mirrored)
{
    if (size <= 0) {
        return std::nullopt;
    }
    std::optional<platform::ImageSurface> picture = platform::ImageSurface::create(size, size);
    if (!picture) {
        return std::nullopt;
    }
    const float unit = static_cast<float>(size) * 0.0625f;
    const float pen = icon_bitmap_pen(size);
    const auto grid_x = [&](float x) { return mirrored ? 16 - x : x; };
    platform::DrawingSurface& drawing = picture->drawing();
    for (const IconStroke& stroke : icon_strokes(kind)) {
        if (stroke.kind == 0) {
            drawing.draw_line(std::nullopt, grid_x(stroke.x1) * unit, stroke.y1 * unit, grid_x(stroke.x2) * unit,
                              stroke.y2 * unit, colour, pen);
        } else {
            drawing.stroke_ellipse(std::nullopt,
                                   {(grid_x(stroke.x1) - stroke.x2) * unit, (stroke.y1 - stroke.y2) * unit,
                                    2 * stroke.x2 * unit, 2 * stroke.y2 * unit},
                                   colour, pen);
        }
    }
    return picture;
}

}  // namespace zephrakon::window
