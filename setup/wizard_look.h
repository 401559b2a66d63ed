#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/drawing_surface.h"
#include "platform/ui/font_spec.h"
#include "platform/ui/text_measure.h"
#include "setup/setup_texts.h"

// The look of the setup library's windows: a blue side panel with the brand mark, a step rail and
// a content area laid out in 96-dpi units, light or dark, mirrored for Arabic and Kurdish. These
// are the drawing pieces; WizardWindow places them.
namespace zephrakon::setup {

// The window's size in units.
inline constexpr int WindowUnitsWide = 880;
inline constexpr int WindowUnitsHigh = 580;

struct UnitRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const UnitRect&, const UnitRect&) = default;
};

enum class ButtonKind : std::uint8_t { primary, secondary, danger, link };
enum class ItemType : std::uint8_t { small_done, in_progress, waiting, information, large_done, large_error };
enum class LabelFont : std::uint8_t { heading, lead, body, body_bold, small, small_bold, mono };
// A text's colour by its role: the page names the role, the theme picks the colour.
enum class Ink : std::uint8_t { strong, soft, muted, later, error };
// A painted box's fill and border by its role.
enum class BoxLook : std::uint8_t { framed, card, quiet, note };

struct WizardPalette {
    std::uint32_t page;         // the content area
    std::uint32_t panel;        // the side panel
    std::uint32_t ink[5];       // by Ink
    std::uint32_t box_fill[4];  // by BoxLook
    std::uint32_t box_edge[4];  // by BoxLook
    std::uint32_t rule;         // the footer rule and the progress track
    std::uint32_t accent;       // the progress, the current step, checks and links
    std::uint32_t accent_soft;  // discs behind checks
    std::uint32_t waiting;      // the waiting dot
    std::uint32_t ring;         // a later step's ring
    std::uint32_t secondary;    // a secondary button's fill
    std::uint32_t secondary_hover;
    std::uint32_t secondary_edge;
    std::uint32_t disabled_text;
    std::uint32_t error_soft;  // the disc behind the error mark
};

[[nodiscard]] const WizardPalette& wizard_palette(bool dark);

// How the window is drawn now: the scale, the mirror and the theme.
struct WizardFrame {
    double scale = 1.0;           // device pixels per unit
    int width = WindowUnitsWide;  // the client width in device pixels
    bool right_to_left = false;
    bool dark = false;
    SetupLanguage language = SetupLanguage::english;

    // A unit rectangle in device pixels, mirrored for a right-to-left window.
    [[nodiscard]] platform::SurfaceRect place(const UnitRect& rect) const;
    [[nodiscard]] platform::TextPlacement text(platform::TextWrap wrap, platform::TextHorizontal horizontal,
                                               platform::TextVertical vertical) const;
};

// The fonts by role, in device pixels.
[[nodiscard]] platform::FontSpec label_font(const WizardFrame& frame, LabelFont font);
[[nodiscard]] platform::FontSpec button_font(const WizardFrame& frame, ButtonKind kind);
[[nodiscard]] platform::FontSpec panel_font(const WizardFrame& frame, int units, int weight);

// The unit row where `text` ends when a label of `font` draws it in `rect`, wrapped at the
// rectangle's width at the frame's scale; rect.top for an empty text. Pages place what follows a
// wrapping text from this, not from the rectangle they gave it.
[[nodiscard]] int text_bottom(platform::TextMeasure& measure, const WizardFrame& frame, const UnitRect& rect,
                              std::string_view text, LabelFont font);

// A rounded rectangle as arcs joined at its corners (device pixels).
[[nodiscard]] platform::ShapePath rounded_rect(const platform::SurfaceRect& rect, double radius);

// The check mark of `size` units with its corner at the unit point (x, y).
void draw_check_mark(platform::DrawingSurface& surface, const WizardFrame& frame, double x, double y, double size,
                     std::uint32_t colour, double pen);

// One painted glyph with its corner at the unit point (x, y).
void draw_item(platform::DrawingSurface& surface, const WizardFrame& frame, int x, int y, ItemType type);

// The step rail from (324, 40) along the top of the content area.
void draw_step_rail(platform::DrawingSurface& surface, platform::TextMeasure& measure, const WizardFrame& frame,
                    const std::vector<std::string>& labels, int current);

// The side panel: the faint and the full brand mark, the product name, the tagline and the
// version line.
void draw_side_panel(platform::DrawingSurface& surface, const WizardFrame& frame, int client_height,
                     const std::string& tagline, const std::string& version_line);

struct ButtonFace {
    ButtonKind kind = ButtonKind::secondary;
    bool enabled = true;
    bool hovered = false;
    bool pressed = false;
    bool focused = false;
};
void draw_button(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect,
                 const std::string& text, const ButtonFace& face);

void draw_check_box(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect,
                    const std::string& text, bool checked, bool enabled, bool focused);

void draw_progress(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect, double value);

void draw_box(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect, BoxLook look);

}  // namespace zephrakon::setup
