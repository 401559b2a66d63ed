#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/drawing_surface.h"
#include "platform/ui/font_spec.h"
#include "window/shell/rect.h"

namespace zephrakon::window {

using Font = platform::FontSpec;

// A text that a recording canvas saw: the rectangle exactly as passed (not mirrored), the text
// and its font; `id` is the fixed element id its painter gave it, empty for nearly every text.
struct TextRun {
    Rect rect;
    std::string text;
    Font font;
    std::string id;
};

// Where a one-line text sits: at the reading start, centred, or at the reading end.
enum class TextAlign : std::uint8_t { start = 0, centre = 1, end = 2 };

// The drawing context of one paint. Coordinates are those of a left-to-right layout; a
// right-to-left canvas mirrors every x itself (x' = width - x). A paint runs in two passes over
// one canvas: shapes, then `end`, then texts; after `end` only `fill_rect` and the texts draw.
// The recording form draws nothing and only collects the texts. UI thread only.
class Canvas {
public:
    // Draws on `surface`, which must outlive the canvas.
    Canvas(platform::DrawingSurface& surface, std::int32_t width, bool right_to_left);
    // Records texts into `runs`, which must outlive the canvas.
    Canvas(std::vector<TextRun>& runs, std::int32_t width, bool right_to_left);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    [[nodiscard]] bool right_to_left() const { return right_to_left_; }
    [[nodiscard]] std::int32_t width() const { return width_; }

    // Ends the shapes pass. May be called again.
    void end();

    void fill_rect(const Rect& rect, std::uint32_t colour);
    void fill_round_rect(const Rect& rect, float radius, std::uint32_t colour);
    // The outline lies inside the rectangle: its path is inset by half the pen.
    void stroke_round_rect(const Rect& rect, float radius, std::uint32_t colour, float pen_width);
    void fill_round_rect_bordered(const Rect& rect, float radius, std::uint32_t fill, std::uint32_t border,
                                  float border_width);
    void fill_circle(float centre_x, float centre_y, float radius, std::uint32_t colour);
    void stroke_circle(float centre_x, float centre_y, float radius, std::uint32_t colour, float pen_width);
    void draw_line(float x1, float y1, float x2, float y2, std::uint32_t colour, float pen_width);
    // The icon's strokes with its grid point (8, 8) at the centre and `scale` pixels per grid unit.
    void draw_icon(std::uint8_t kind, float centre_x, float centre_y, float scale, std::uint32_t colour,
                   float pen_width);

    // Adds a rounded outline: the radius is at most half the shorter side, and a radius of 0.5
    // or less gives a plain rectangle.
    static void round_rect_path(platform::ShapePath& path, float x, float y, float width, float height, float radius);

    // The shapes' clip (replaced by each call).
    void set_clip(const Rect& rect);
    void reset_clip();
    // The texts' clip; a second push replaces the first.
    void push_clip(const Rect& rect);
    void restore();

    // The next text recorded gets the element id, so that what it shows never becomes part of
    // one (a shown password). A drawing canvas ignores it.
    void name_next_text(std::string id) { next_id_ = std::move(id); }

    // Wrapped text from the reading start of the rectangle.
    void text(const Rect& rect, std::string_view text, const Font& font, std::uint32_t colour);
    // One line, centred vertically. `left_to_right_text` keeps addresses, paths and numbers
    // reading left to right in a right-to-left window.
    void text_in_rect(const Rect& rect, std::string_view text, const Font& font, std::uint32_t colour, TextAlign align,
                      bool left_to_right_text);

private:
    [[nodiscard]] float mirror_x(float x) const { return right_to_left_ ? static_cast<float>(width_) - x : x; }
    [[nodiscard]] Rect mirror(const Rect& rect) const;
    [[nodiscard]] static platform::SurfaceRect surface_rect(const Rect& rect);
    void draw_text(const Rect& rect, std::string_view text, const Font& font, std::uint32_t colour,
                   const platform::TextPlacement& placement);

    platform::DrawingSurface* surface_ = nullptr;  // none on a recording canvas
    std::vector<TextRun>* runs_ = nullptr;         // none on a drawing canvas
    std::int32_t width_ = 0;                       // the mirroring axis
    bool right_to_left_ = false;
    bool shapes_ = false;                              // the shapes pass is on (before `end`)
    std::optional<platform::SurfaceRect> shape_clip_;  // set_clip, mirrored
    std::optional<platform::SurfaceRect> text_clip_;   // push_clip, mirrored
    std::string next_id_;                              // name_next_text, until the next text
};

}  // namespace zephrakon::window
