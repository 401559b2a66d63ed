/*
 * Stands in for a real drawing surface so that tests can check what a painter asked for without
 * looking at pixels. Every drawing override appends one SurfaceCall to the same public list, so
 * the list keeps the order in which things were drawn. A test paints through a canvas built on the
 * surface, then reads operations, colours and shapes back by index. Nothing here empties the list,
 * so a test that paints twice clears it in between or counts on from the earlier calls.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/ui/drawing_surface.h"

namespace zephrakon::test {

// A drawing surface that writes down each call, with the clip it got.
struct SurfaceCall {
    std::string operation;  // "crisp", "fill_path", "stroke_path", "fill_ellipse", "stroke_ellipse", "line", "text"
    // Kept as it came, so having no clip stays distinct from having an empty one.
    std::optional<platform::SurfaceRect> clip;
    platform::SurfaceRect rect;  // the rectangle, ellipse box or line (x1, y1, x2, y2 as x, y, width, height)
    platform::ShapePath path;
    std::uint32_t colour = 0;
    // Stays 0 for fills, crisp rectangles and text, which record no pen width.
    double pen = 0;
    std::string text;
    platform::TextPlacement placement;
};

class RecordingSurface final : public platform::DrawingSurface {
public:
    explicit RecordingSurface(int width = 500, int height = 300)
        : width_(width)
        , height_(height)
    {
    }

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }

    void fill_crisp_rect(const std::optional<platform::SurfaceRect>& clip, const platform::SurfaceRect& rect,
                         std::uint32_t colour) override
    {
        calls.push_back({"crisp", clip, rect, {}, colour, 0, {}, {}});
    }
    void fill_path(const std::optional<platform::SurfaceRect>& clip, const platform::ShapePath& path,
                   std::uint32_t colour) override
    {
        calls.push_back({"fill_path", clip, {}, path, colour, 0, {}, {}});
    }
    void stroke_path(const std::optional<platform::SurfaceRect>& clip, const platform::ShapePath& path,
                     std::uint32_t colour, double pen) override
    {
        calls.push_back({"stroke_path", clip, {}, path, colour, pen, {}, {}});
    }
    void fill_ellipse(const std::optional<platform::SurfaceRect>& clip, const platform::SurfaceRect& box,
                      std::uint32_t colour) override
    {
        calls.push_back({"fill_ellipse", clip, box, {}, colour, 0, {}, {}});
    }
    void stroke_ellipse(const std::optional<platform::SurfaceRect>& clip, const platform::SurfaceRect& box,
                        std::uint32_t colour, double pen) override
    {
        calls.push_back({"stroke_ellipse", clip, box, {}, colour, pen, {}, {}});
    }
    void fill_curves(const std::optional<platform::SurfaceRect>& clip, const std::vector<platform::CurveFigure>&,
                     std::uint32_t colour, double) override
    {
        // The figures and the last number are dropped: a test can see that curves were filled,
        // with which clip and colour, but not their shape.
        calls.push_back({"fill_curves", clip, {}, {}, colour, 0, {}, {}});
    }
    void draw_line(const std::optional<platform::SurfaceRect>& clip, double x1, double y1, double x2, double y2,
                   std::uint32_t colour, double pen) override
    {
        // The end point is stored as it is, not as a size: a line from (2, 3) to (10, 12) is
        // recorded as {2, 3, 10, 12}.
        calls.push_back({"line", clip, {x1, y1, x2, y2}, {}, colour, pen, {}, {}});
    }
    void draw_text(const std::optional<platform::SurfaceRect>& clip, const platform::SurfaceRect& rect,
                   std::string_view text, const platform::FontSpec&, std::uint32_t colour,
                   const platform::TextPlacement& placement) override
    {
        // The view is copied into a string because the record outlives the call; the font isn't
        // kept.
        calls.push_back({"text", clip, rect, {}, colour, 0, std::string(text), placement});
    }

    std::vector<SurfaceCall> calls;

private:
    int width_;
    int height_;
};

}  // namespace zephrakon::test
