/*
 * Turns drawing calls into self-contained cairo operations. The drawing methods share one pattern:
 * begin saves the context's state and sets clip and colour, then the method adds its path or text,
 * paints it and restores the state.
 */
#pragma once

#include <cairo.h>

#include "platform/ui/drawing_surface.h"

namespace zephrakon::platform {

// DrawingSurface over a cairo context; the text goes through pango. Owns a reference to the
// context and its target.
class CairoDrawing final : public DrawingSurface {
public:
    // Takes its own reference to `context`, so the caller still releases the one it holds. The
    // size is stored as given and isn't checked against the context's target.
    CairoDrawing(cairo_t* context, int width, int height);
    // A copy would hold the same pointer without a reference of its own, and both destructors
    // would release it.
    CairoDrawing(const CairoDrawing&) = delete;
    CairoDrawing& operator=(const CairoDrawing&) = delete;
    ~CairoDrawing() override;

    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    // Borrowed: the reference behind it is this object's and goes with it.
    [[nodiscard]] cairo_t* context() const { return context_; }

    void fill_crisp_rect(const std::optional<SurfaceRect>& clip, const SurfaceRect& rect,
                         std::uint32_t colour) override;
    void fill_path(const std::optional<SurfaceRect>& clip, const ShapePath& path, std::uint32_t colour) override;
    void stroke_path(const std::optional<SurfaceRect>& clip, const ShapePath& path, std::uint32_t colour,
                     double pen_width) override;
    void fill_ellipse(const std::optional<SurfaceRect>& clip, const SurfaceRect& box, std::uint32_t colour) override;
    void stroke_ellipse(const std::optional<SurfaceRect>& clip, const SurfaceRect& box, std::uint32_t colour,
                        double pen_width) override;
    void fill_curves(const std::optional<SurfaceRect>& clip, const std::vector<CurveFigure>& figures,
                     std::uint32_t colour, double opacity) override;
    void draw_line(const std::optional<SurfaceRect>& clip, double x1, double y1, double x2, double y2,
                   std::uint32_t colour, double pen_width) override;
    void draw_text(const std::optional<SurfaceRect>& clip, const SurfaceRect& rect, std::string_view text,
                   const FontSpec& font, std::uint32_t colour, const TextPlacement& placement) override;

private:
    // Leaves one cairo_save open, which the caller must close with cairo_restore on every way out.
    void begin(const std::optional<SurfaceRect>& clip, std::uint32_t colour);
    void add_path(const ShapePath& path);
    void add_ellipse(const SurfaceRect& box);

    cairo_t* context_;  // referenced; released in the destructor
    int width_;
    int height_;
};

}  // namespace zephrakon::platform
