#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/font_spec.h"

namespace zephrakon::platform {

// A rectangle on a drawing surface in device pixels: x, y of the top left corner and the size.
struct SurfaceRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// One piece of a shape's outline: a plain rectangle, or an arc of the ellipse inscribed in a
// box, from `start` through `sweep` degrees (clockwise on the screen, 0 pointing right), joined
// to the piece before it. `close` ends the figure.
struct PathPiece {
    enum class Kind : std::uint8_t { rectangle, arc, close };
    Kind kind = Kind::rectangle;
    SurfaceRect box;
    double start = 0;
    double sweep = 0;
};
using ShapePath = std::vector<PathPiece>;

// A figure of cubic Bezier segments in device pixels: the start point, then three points for
// each segment (the two control points and the end point).
struct CurvePoint {
    double x = 0;
    double y = 0;
};
struct CurveFigure {
    std::vector<CurvePoint> points;
    bool closed = false;
};

enum class TextWrap : std::uint8_t { single_line, word_wrap };
enum class TextHorizontal : std::uint8_t { left, centre, right };
enum class TextVertical : std::uint8_t { top, centre };
enum class TextReading : std::uint8_t { left_to_right, right_to_left };

// How a text sits in its rectangle. Text that doesn't fit ends in an ellipsis.
struct TextPlacement {
    TextWrap wrap = TextWrap::single_line;
    TextHorizontal horizontal = TextHorizontal::left;
    TextVertical vertical = TextVertical::top;
    TextReading reading = TextReading::left_to_right;
};

// What a canvas draws on: device pixels, already mirrored by the caller, colours 0xRRGGBB
// (opaque). `clip`, when given, limits that one operation. Shapes are anti-aliased except
// `fill_crisp_rect`. Every call stands alone: nothing stays set between calls.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;

    virtual void fill_crisp_rect(const std::optional<SurfaceRect>& clip, const SurfaceRect& rect,
                                 std::uint32_t colour) = 0;
    virtual void fill_path(const std::optional<SurfaceRect>& clip, const ShapePath& path, std::uint32_t colour) = 0;
    virtual void stroke_path(const std::optional<SurfaceRect>& clip, const ShapePath& path, std::uint32_t colour,
                             double pen_width) = 0;
    virtual void fill_ellipse(const std::optional<SurfaceRect>& clip, const SurfaceRect& box, std::uint32_t colour) = 0;
    virtual void stroke_ellipse(const std::optional<SurfaceRect>& clip, const SurfaceRect& box, std::uint32_t colour,
                                double pen_width) = 0;
    // Fills the figures together with the nonzero winding rule, `opacity` 0 to 1 (vector art).
    virtual void fill_curves(const std::optional<SurfaceRect>& clip, const std::vector<CurveFigure>& figures,
                             std::uint32_t colour, double opacity) = 0;
    // A line with semicircular caps at both ends.
    virtual void draw_line(const std::optional<SurfaceRect>& clip, double x1, double y1, double x2, double y2,
                           std::uint32_t colour, double pen_width) = 0;
    // Shaped text (bidirectional, Arabic joined) in `font`; nothing for an empty text.
    virtual void draw_text(const std::optional<SurfaceRect>& clip, const SurfaceRect& rect, std::string_view text,
                           const FontSpec& font, std::uint32_t colour, const TextPlacement& placement) = 0;
};

}  // namespace zephrakon::platform
