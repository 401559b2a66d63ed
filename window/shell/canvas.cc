/*
 * Turns a painter's left-to-right drawing calls into mirrored, clipped calls on a surface, or into
 * a list of texts. A drawing canvas starts with the shapes pass on: the shape methods draw under
 * shape_clip_ until `end` turns that pass off, while fill_rect works in both passes and changes
 * clip with them. Both text methods work out a placement and meet in draw_text, which records or
 * draws. One of surface_ and runs_ is set, never both, and a recording canvas never has shapes_
 * on, so a check of shapes_ also guards the use of surface_.
 */
#include "window/shell/canvas.h"

#include <algorithm>

#include "window/shell/icon_strokes.h"

namespace zephrakon::window {

Canvas::Canvas(platform::DrawingSurface& surface, std::int32_t width, bool right_to_left)
    : surface_(&surface)
    , width_(width)
    , right_to_left_(right_to_left)
    , shapes_(true)
{
}

// shapes_ keeps its default of false here, which makes the shape methods return before they reach
// the null surface_.
Canvas::Canvas(std::vector<TextRun>& runs, std::int32_t width, bool right_to_left)
    : runs_(&runs)
    , width_(width)
    , right_to_left_(right_to_left)
{
}

Canvas::~Canvas()
{
    restore();
}

void Canvas::end()
{
    shapes_ = false;
}

Rect Canvas::mirror(const Rect& rect) const
{
    if (!right_to_left_) {
        return rect;
    }
    // Left and right trade places, so the width stays positive: on a canvas 400 wide, 10..110
    // becomes 290..390.
    return {width_ - rect.right, rect.top, width_ - rect.left, rect.bottom};
}

platform::SurfaceRect Canvas::surface_rect(const Rect& rect)
{
    return {static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.width()),
            static_cast<double>(rect.height())};
}

void Canvas::fill_rect(const Rect& rect, std::uint32_t colour)
{
    // Tests surface_ and not shapes_, because this fill must also work after `end`.
    if (surface_ == nullptr) {
        return;
    }
    // The shapes pass fills under the shapes' clip, the texts pass under the texts' one.
    surface_->fill_crisp_rect(shapes_ ? shape_clip_ : text_clip_, surface_rect(mirror(rect)), colour);
}

void Canvas::round_rect_path(platform::ShapePath& path, float x, float y, float width, float height, float radius)
{
    // The clamp keeps opposite corners from overlapping: a 40 by 10 rectangle with radius 8 gets r
    // = 5, so its short sides become half circles. A zero or negative size gives r <= 0 and takes
    // the plain rectangle below.
    const float r = std::min(std::min(width, height) * 0.5f, radius);
    using Kind = platform::PathPiece::Kind;
    if (r <= 0.5f) {
        path.push_back({Kind::rectangle, {x, y, width, height}, 0, 0});
        return;
    }
    // Each arc is given by the d by d box of its whole circle, a start angle and a sweep of 90
    // degrees. The order is top left, top right, bottom right, bottom left, so each arc starts on
    // the side where the last one ended.
    const float d = 2 * r;
    path.push_back({Kind::arc, {x, y, d, d}, 180, 90});
    path.push_back({Kind::arc, {x + width - d, y, d, d}, 270, 90});
    path.push_back({Kind::arc, {x + width - d, y + height - d, d, d}, 0, 90});
    path.push_back({Kind::arc, {x, y + height - d, d, d}, 90, 90});
    path.push_back({Kind::close, {}, 0, 0});
}

void Canvas::fill_round_rect(const Rect& rect, float radius, std::uint32_t colour)
{
    if (!shapes_) {
        return;
    }
    const Rect mirrored = mirror(rect);
    platform::ShapePath path;
    round_rect_path(path, static_cast<float>(mirrored.left), static_cast<float>(mirrored.top),
                    static_cast<float>(mirrored.width()), static_cast<float>(mirrored.height()), radius);
    surface_->fill_path(shape_clip_, path, colour);
}

void Canvas::stroke_round_rect(const Rect& rect, float radius, std::uint32_t colour, float pen_width)
{
    if (!shapes_) {
        return;
    }
    const Rect mirrored = mirror(rect);
    // The pen straddles its path, so the path moves in by half a pen on each side and loses a
    // whole pen in width and height. With a pen of 2, a rectangle at 10..110 gets a path at
    // 11..109.
    const float half = pen_width / 2;
    platform::ShapePath path;
    round_rect_path(path, static_cast<float>(mirrored.left) + half, static_cast<float>(mirrored.top) + half,
                    static_cast<float>(mirrored.width()) - pen_width, static_cast<float>(mirrored.height()) - pen_width,
                    radius);
    surface_->stroke_path(shape_clip_, path, colour, pen_width);
}

void Canvas::fill_round_rect_bordered(const Rect& rect, float radius, std::uint32_t fill, std::uint32_t border,
                                      float border_width)
{
    if (!shapes_) {
        return;
    }
    // The whole shape is filled in the border colour and the inner fill then covers all but the
    // rim, so the order matters. The rectangle goes in unmirrored because fill_round_rect mirrors
    // it itself; a mirrored one would land back on the left-to-right side.
    fill_round_rect(rect, radius, border);
    // The inner fill is made on floats: a border of 1.5 px must not round to 1 or 2.
    const Rect mirrored = mirror(rect);
    platform::ShapePath path;
    // The inner radius shrinks by the border so both curves share a centre and the rim keeps its
    // width round the corners: radius 8 with a border of 1.5 gives 6.5. It stops at 0 when the
    // border is wider than the radius.
    round_rect_path(path, static_cast<float>(mirrored.left) + border_width,
                    static_cast<float>(mirrored.top) + border_width,
                    static_cast<float>(mirrored.width()) - 2 * border_width,
                    static_cast<float>(mirrored.height()) - 2 * border_width, std::max(radius - border_width, 0.0f));
    surface_->fill_path(shape_clip_, path, fill);
}

void Canvas::fill_circle(float centre_x, float centre_y, float radius, std::uint32_t colour)
{
    if (!shapes_) {
        return;
    }
    // The centre is mirrored before the box is built round it; mirroring the box's left edge alone
    // would shift the circle by its diameter.
    const float x = mirror_x(centre_x);
    surface_->fill_ellipse(shape_clip_, {x - radius, centre_y - radius, 2 * radius, 2 * radius}, colour);
}

void Canvas::stroke_circle(float centre_x, float centre_y, float radius, std::uint32_t colour, float pen_width)
{
    if (!shapes_) {
        return;
    }
    const float x = mirror_x(centre_x);
    surface_->stroke_ellipse(shape_clip_, {x - radius, centre_y - radius, 2 * radius, 2 * radius}, colour, pen_width);
}

void Canvas::draw_line(float x1, float y1, float x2, float y2, std::uint32_t colour, float pen_width)
{
    if (!shapes_) {
        return;
    }
    surface_->draw_line(shape_clip_, mirror_x(x1), y1, mirror_x(x2), y2, colour, pen_width);
}

void Canvas::draw_icon(std::uint8_t kind, float centre_x, float centre_y, float scale, std::uint32_t colour,
                       float pen_width)
{
    if (!shapes_) {
        return;
    }
    // Mirrored inside itself first, then on the surface like every other x.
    const auto icon_x = [&](float grid_x) {
        const float offset = (grid_x - 8) * scale;
        return mirror_x(right_to_left_ ? centre_x - offset : centre_x + offset);
    };
    const auto icon_y = [&](float grid_y) { return centre_y + (grid_y - 8) * scale; };
    for (const IconStroke& stroke : icon_strokes(kind)) {
        if (stroke.kind == 0) {
            surface_->draw_line(shape_clip_, icon_x(stroke.x1), icon_y(stroke.y1), icon_x(stroke.x2), icon_y(stroke.y2),
                                colour, pen_width);
        } else {
            // For the strokes that aren't lines, x1 and y1 are the ellipse's centre and x2 and y2
            // its radii in grid units. The radii are only scaled, as an ellipse is the same when
            // mirrored about its centre.
            const float x = icon_x(stroke.x1);
            const float y = icon_y(stroke.y1);
            surface_->stroke_ellipse(
                shape_clip_,
                {x - stroke.x2 * scale, y - stroke.y2 * scale, 2 * stroke.x2 * scale, 2 * stroke.y2 * scale}, colour,
                pen_width);
        }
    }
}

void Canvas::set_clip(const Rect& rect)
{
    if (shapes_) {
        shape_clip_ = surface_rect(mirror(rect));
    }
}

void Canvas::reset_clip()
{
    if (shapes_) {
        shape_clip_.reset();
    }
}

// Works in either pass, unlike set_clip, so the texts' clip may be set before `end`; fill_rect
// takes it up only once the shapes pass is over.
void Canvas::push_clip(const Rect& rect)
{
    if (surface_ == nullptr) {
        return;
    }
    text_clip_ = surface_rect(mirror(rect));
}

void Canvas::restore()
{
    text_clip_.reset();
}

void Canvas::draw_text(const Rect& rect, std::string_view text, const Font& font, std::uint32_t colour,
                       const platform::TextPlacement& placement)
{
    // The id is taken before the check for an empty text, so a text that isn't recorded still uses
    // it up and it can't end up on the next one.
    auto id = std::move(next_id_);
    next_id_.clear();
    if (text.empty()) {
        return;
    }
    if (runs_ != nullptr) {
        runs_->push_back({rect, std::string(text), font, std::move(id)});
        return;
    }
    surface_->draw_text(text_clip_, surface_rect(mirror(rect)), text, font, colour, placement);
}

void Canvas::text(const Rect& rect, std::string_view text, const Font& font, std::uint32_t colour)
{
    using namespace platform;
    TextPlacement placement;
    placement.wrap = TextWrap::word_wrap;
    // The placement names real sides of the surface, and mirroring the rectangle doesn't turn the
    // text inside it, so the reading start is chosen here.
    placement.horizontal = right_to_left_ ? TextHorizontal::right : TextHorizontal::left;
    placement.reading = right_to_left_ ? TextReading::right_to_left : TextReading::left_to_right;
    draw_text(rect, text, font, colour, placement);
}

void Canvas::text_in_rect(const Rect& rect, std::string_view text, const Font& font, std::uint32_t colour,
                          TextAlign align, bool left_to_right_text)
{
    using namespace platform;
    TextPlacement placement;
    placement.vertical = TextVertical::centre;
    switch (align) {
    case TextAlign::start:
        placement.horizontal = right_to_left_ ? TextHorizontal::right : TextHorizontal::left;
        break;
    case TextAlign::centre:
        placement.horizontal = TextHorizontal::centre;
        break;
    case TextAlign::end:
        placement.horizontal = right_to_left_ ? TextHorizontal::left : TextHorizontal::right;
        break;
    }
    // left_to_right_text changes the reading order and not the side: in a right-to-left window a
    // path aligned to the start still sits at the right.
    placement.reading = right_to_left_ && !left_to_right_text ? TextReading::right_to_left : TextReading::left_to_right;
    draw_text(rect, text, font, colour, placement);
}

}  // namespace zephrakon::window
