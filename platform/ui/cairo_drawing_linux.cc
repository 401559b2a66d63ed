/*
 * Paints shapes, lines and text on a cairo context in device pixels. A drawing method opens a
 * saved state through begin, adds its geometry, paints it and ends with cairo_restore, so clip,
 * colour, pen and antialiasing return to what they were. Text takes the same route, with a pango
 * layout built between the clip and the paint.
 */
#include "platform/ui/cairo_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <pango/pangocairo.h>

#include "platform/ui/pango_text.h"

namespace zephrakon::platform {
namespace {

constexpr double Degrees = std::numbers::pi / 180.0;

void set_colour(cairo_t* context, std::uint32_t colour)
{
    // Splits 0xRRGGBB into bytes and scales each to 0..1: 0xFF8000 gives 1.0, about 0.502 and 0.
    cairo_set_source_rgb(context, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                         (colour & 0xFF) / 255.0);
}

PangoAlignment alignment_of(TextHorizontal horizontal)
{
    switch (horizontal) {
    case TextHorizontal::centre:
        return PANGO_ALIGN_CENTER;
    case TextHorizontal::right:
        return PANGO_ALIGN_RIGHT;
    case TextHorizontal::left:
        break;
    }
    return PANGO_ALIGN_LEFT;
}

}  // namespace

CairoDrawing::CairoDrawing(cairo_t* context, int width, int height)
    : context_(cairo_reference(context))
    , width_(width)
    , height_(height)
{
}

CairoDrawing::~CairoDrawing()
{
    cairo_destroy(context_);
}

void CairoDrawing::begin(const std::optional<SurfaceRect>& clip, std::uint32_t colour)
{
    cairo_save(context_);
    // cairo_save doesn't cover the path, so points left from earlier use of the context would join
    // the clip or the shape.
    cairo_new_path(context_);
    if (clip) {
        cairo_rectangle(context_, clip->x, clip->y, clip->width, clip->height);
        // Intersects with the clip already in force and empties the path, so the clip rectangle
        // isn't painted along with the shape.
        cairo_clip(context_);
    }
    set_colour(context_, colour);
    cairo_set_antialias(context_, CAIRO_ANTIALIAS_GRAY);
}

void CairoDrawing::fill_crisp_rect(const std::optional<SurfaceRect>& clip, const SurfaceRect& rect,
                                   std::uint32_t colour)
{
    begin(clip, colour);
    // Must follow begin, which sets grey antialiasing.
    cairo_set_antialias(context_, CAIRO_ANTIALIAS_NONE);
    cairo_rectangle(context_, rect.x, rect.y, rect.width, rect.height);
    cairo_fill(context_);
    cairo_restore(context_);
}

// The order of the pieces matters: cairo joins an arc to the current point with a straight line,
// which gives a rounded shape its sides, and close returns to the start of that sub-path.
void CairoDrawing::add_path(const ShapePath& path)
{
    for (const PathPiece& piece : path) {
        switch (piece.kind) {
        case PathPiece::Kind::rectangle:
            cairo_rectangle(context_, piece.box.x, piece.box.y, piece.box.width, piece.box.height);
            break;
        case PathPiece::Kind::arc: {
            // The pieces use circular arcs only (a square box); an ellipse would need a scale.
            const double radius = piece.box.width / 2;
            // Angles run clockwise on screen because y points down: start 180 with sweep 90 goes
            // from the circle's left to its top. A sweep must not be negative, since cairo_arc
            // raises an end angle below the start by full turns.
            cairo_arc(context_, piece.box.x + radius, piece.box.y + piece.box.height / 2, radius, piece.start * Degrees,
                      (piece.start + piece.sweep) * Degrees);
            break;
        }
        case PathPiece::Kind::close:
            cairo_close_path(context_);
            break;
        }
    }
}

void CairoDrawing::add_ellipse(const SurfaceRect& box)
{
    // A zero scale would put the context in an error state that stops later drawing too. With no
    // path added, the caller's fill or stroke paints nothing.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    cairo_save(context_);
    // Stretches a unit circle to the box: x 10, y 20, width 40, height 10 gives centre (30, 25)
    // and radii 20 and 5.
    cairo_translate(context_, box.x + box.width / 2, box.y + box.height / 2);
    cairo_scale(context_, box.width / 2, box.height / 2);
    cairo_new_sub_path(context_);
    cairo_arc(context_, 0, 0, 1, 0, 2 * std::numbers::pi);
    // The path keeps its stretched points, but the pen is shaped at stroke time; restoring first
    // keeps the outline equally thick all round.
    cairo_restore(context_);
}

void CairoDrawing::fill_path(const std::optional<SurfaceRect>& clip, const ShapePath& path, std::uint32_t colour)
{
    begin(clip, colour);
    add_path(path);
    cairo_fill(context_);
    cairo_restore(context_);
}

void CairoDrawing::stroke_path(const std::optional<SurfaceRect>& clip, const ShapePath& path, std::uint32_t colour,
                               double pen_width)
{
    begin(clip, colour);
    add_path(path);
    cairo_set_line_width(context_, pen_width);
    cairo_stroke(context_);
    cairo_restore(context_);
}

void CairoDrawing::fill_ellipse(const std::optional<SurfaceRect>& clip, const SurfaceRect& box, std::uint32_t colour)
{
    begin(clip, colour);
    add_ellipse(box);
    cairo_fill(context_);
    cairo_restore(context_);
}

void CairoDrawing::stroke_ellipse(const std::optional<SurfaceRect>& clip, const SurfaceRect& box, std::uint32_t colour,
                                  double pen_width)
{
    begin(clip, colour);
    add_ellipse(box);
    cairo_set_line_width(context_, pen_width);
    cairo_stroke(context_);
    cairo_restore(context_);
}

void CairoDrawing::fill_curves(const std::optional<SurfaceRect>& clip, const std::vector<CurveFigure>& figures,
                               std::uint32_t colour, double opacity)
{
    begin(clip, colour);
    cairo_set_source_rgba(context_, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                          (colour & 0xFF) / 255.0, std::clamp(opacity, 0.0, 1.0));
    // All figures go into one fill, so overlaps aren't blended twice at partial opacity, and a
    // figure wound the other way inside another cuts a hole.
    cairo_set_fill_rule(context_, CAIRO_FILL_RULE_WINDING);
    for (const CurveFigure& figure : figures) {
        if (figure.points.size() < 4)
            continue;
        cairo_move_to(context_, figure.points[0].x, figure.points[0].y);
        // Takes whole segments only: 7 points give index 1 and 4; with 6 the loop ends after index
        // 1 and points 4 and 5 are ignored.
        for (std::size_t index = 1; index + 2 < figure.points.size(); index += 3) {
            const CurvePoint* segment = &figure.points[index];
            cairo_curve_to(context_, segment[0].x, segment[0].y, segment[1].x, segment[1].y, segment[2].x,
                           segment[2].y);
        }
        if (figure.closed)
            cairo_close_path(context_);
    }
    cairo_fill(context_);
    cairo_restore(context_);
}

void CairoDrawing::draw_line(const std::optional<SurfaceRect>& clip, double x1, double y1, double x2, double y2,
                             std::uint32_t colour, double pen_width)
{
    begin(clip, colour);
    cairo_set_line_cap(context_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(context_, pen_width);
    cairo_move_to(context_, x1, y1);
    cairo_line_to(context_, x2, y2);
    cairo_stroke(context_);
    cairo_restore(context_);
}

void CairoDrawing::draw_text(const std::optional<SurfaceRect>& clip, const SurfaceRect& rect, std::string_view text,
                             const FontSpec& font, std::uint32_t colour, const TextPlacement& placement)
{
    if (text.empty() || rect.width <= 0) {
        return;
    }
    begin(clip, colour);
    // Narrows the clip to the text's own box. A box without height leaves an empty clip and ends
    // at the check below.
    cairo_rectangle(context_, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(context_);
    // Text that a paint of a part of the window wouldn't show isn't laid out.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    cairo_clip_extents(context_, &left, &top, &right, &bottom);
    if (right <= left || bottom <= top) {
        cairo_restore(context_);
        return;
    }
    PangoContext* pango_context = pango_cairo_create_context(context_);
    set_text_options(pango_context);
    PangoLayout* layout = make_text_layout(pango_context, text, font, placement.reading);
    g_object_unref(pango_context);
    // Pango counts in 1/PANGO_SCALE of a pixel. Both the ellipsis and the alignment need this
    // width.
    pango_layout_set_width(layout, static_cast<int>(rect.width * PANGO_SCALE));
    pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    pango_layout_set_alignment(layout, alignment_of(placement.horizontal));
    if (placement.wrap == TextWrap::word_wrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // Limits the lines laid out before the ellipsis.
        pango_layout_set_height(layout, static_cast<int>(rect.height * PANGO_SCALE));
    } else {
        pango_layout_set_single_paragraph_mode(layout, TRUE);
    }
    int text_width = 0;
    int text_height = 0;
    pango_layout_get_pixel_size(layout, &text_width, &text_height);
    double y = rect.y;
    if (placement.vertical == TextVertical::centre) {
        // With rect.y 10, height 20 and text 15 high, y becomes 12.5 and is floored to pixel row
        // 12 below. Taller text gets a negative offset, and the clip cuts it at top and bottom.
        y += (rect.height - text_height) / 2.0;
    }
    cairo_move_to(context_, rect.x, std::floor(y));
    pango_cairo_update_layout(context_, layout);
    pango_cairo_show_layout(context_, layout);
    g_object_unref(layout);
    cairo_restore(context_);
}

}  // namespace zephrakon::platform
