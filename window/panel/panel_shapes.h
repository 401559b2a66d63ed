#pragma once

#include "window/shell/canvas.h"
#include "window/shell/theme_palette.h"

// The buttons and switches every page of the main window draws alike.
namespace zephrakon::window {

// A hairline's width at the DPI: at least 1.
[[nodiscard]] float hairline_width(int dpi);

// A rounded button: the hover fill when hot, a hairline border, and a ring 2 outside when focused.
void paint_card(Canvas& canvas, const Rect& rect, bool hot, bool focused, const Palette& palette, int dpi);

// An on/off switch: the accent track with the knob at the end when on, an outlined track with it
// at the start when off.
void paint_switch(Canvas& canvas, const Rect& rect, bool on, bool hover, const Palette& palette, int dpi);

// The focus ring around `rect` grown by `grow`, with `radius` corners.
void paint_focus_ring(Canvas& canvas, const Rect& rect, int grow, float radius, const Palette& palette, int dpi);

}  // namespace zephrakon::window
