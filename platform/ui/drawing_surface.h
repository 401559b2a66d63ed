#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/curve_figure.h"
#include "platform/ui/font_spec.h"
#include "platform/ui/shape_path.h"
#include "platform/ui/surface_rect.h"
#include "platform/ui/text_placement.h"

namespace zephrakon::platform {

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
