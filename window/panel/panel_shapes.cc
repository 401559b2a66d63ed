/*
 * Draws controls on a canvas from their rectangle, state and DPI, taking colours from the palette
 * by index and keeping nothing between calls. Lengths are meant for 96 DPI and scaled by dpi / 96.
 * A focused card gets its ring last, over whatever lies around its edge.
 */
#include "window/panel/panel_shapes.h"

#include <algorithm>

#include "window/shell/dpi_scale.h"

namespace zephrakon::window {

float hairline_width(int dpi)
{
    // Whole-number division keeps the line at full pixels: 144 DPI gives 1, 192 gives 2, and the 0
    // below 96 is raised to 1.
    return static_cast<float>(std::max(dpi / 96, 1));
}

void paint_focus_ring(Canvas& canvas, const Rect& rect, int grow, float radius, const Palette& palette, int dpi)
{
    auto by = scale_length(grow, dpi);
    auto scale = static_cast<float>(dpi) / 96;
    canvas.stroke_round_rect({rect.left - by, rect.top - by, rect.right + by, rect.bottom + by}, radius * scale,
                             palette[7], 2 * scale);
}

void paint_card(Canvas& canvas, const Rect& rect, bool hot, bool focused, const Palette& palette, int dpi)
{
    auto scale = static_cast<float>(dpi) / 96;
    canvas.fill_round_rect_bordered(rect, 4 * scale, palette[hot ? 6 : 15], palette[16], hairline_width(dpi));
    if (focused)
        paint_focus_ring(canvas, rect, 2, 6, palette, dpi);
}

void paint_switch(Canvas& canvas, const Rect& rect, bool on, bool hover, const Palette& palette, int dpi)
{
    auto radius = static_cast<float>(rect.height()) / 2;
    // The inset scales with the DPI: a track 20 high at 96 DPI has radius 10 and a knob of radius
    // 6.
    auto knob = radius - 4.0f * dpi / 96;
    if (on) {
        canvas.fill_round_rect(rect, radius, palette[11]);
        canvas.fill_circle(static_cast<float>(rect.right) - radius, static_cast<float>(rect.top) + radius, knob,
                           palette[20]);
    } else {
        canvas.fill_round_rect_bordered(rect, radius, palette[hover ? 6 : 17], palette[18], hairline_width(dpi));
        canvas.fill_circle(static_cast<float>(rect.left) + radius, static_cast<float>(rect.top) + radius, knob,
                           palette[19]);
    }
}

}  // namespace zephrakon::window
