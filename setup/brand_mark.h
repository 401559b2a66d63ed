#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/drawing_surface.h"

// The product's brand mark as vector art: two strings of SVG path data built into the library,
// read by a small parser of its own into cubic Bezier figures, fitted into a square and filled
// through the window layer. No image file and no SVG library.
namespace zephrakon::setup {

// A figure: the start point, then three points a segment (two control points and the end);
// straight lines are stored as cubic segments too.
struct PathFigure {
    std::vector<platform::CurvePoint> points;
    bool closed = false;
};

// The figures of SVG path data using M, L, H, V, C, S and Z (either case); none when the data
// uses anything else, a number is missing, or a drawing command comes before any moveto.
[[nodiscard]] std::optional<std::vector<PathFigure>> parse_svg_path(std::string_view text);

// One number at `position` (separators skipped first), moving `position` past it.
[[nodiscard]] std::optional<double> read_path_number(std::string_view text, std::size_t& position);

struct BrandMark {
    std::vector<PathFigure> light;  // filled light blue
    std::vector<PathFigure> white;  // filled white over it
    double left = 0;                // the art's bounding square
    double top = 0;
    double side = 1.0;
    bool valid = false;
};

// The mark of the two built-in strings, built once per process.
[[nodiscard]] const BrandMark& brand_mark();
// The mark of two path strings (the built-in ones, or a test's).
[[nodiscard]] BrandMark build_brand_mark(std::string_view light, std::string_view white);

// Fills the mark into the square of `size` device pixels whose top-left corner is (x, y), rotated
// by `angle` degrees about the square's centre, `opacity` 0 to 1. Nothing for an invalid mark.
void draw_brand_mark(platform::DrawingSurface& surface, const std::optional<platform::SurfaceRect>& clip,
                     const BrandMark& mark, double x, double y, double size, double opacity, double angle);

}  // namespace zephrakon::setup
