// The wizard look's larger pieces: the side panel, the step rail, buttons and check boxes.
#include <algorithm>
#include <cmath>

#include "setup/brand_mark.h"
#include "setup/wizard_look.h"

namespace zephrakon::setup {

namespace {

using platform::SurfaceRect;
using platform::TextHorizontal;
using platform::TextVertical;
using platform::TextWrap;

// The colours for one button in its present state. Equal fill and edge tell draw_button to leave
// out the outline.
struct ButtonColours {
    std::uint32_t fill;
    std::uint32_t edge;
    std::uint32_t text;
};

ButtonColours button_colours(const WizardPalette& palette, const ButtonFace& face)
{
    const auto pick = [&](std::uint32_t normal, std::uint32_t hovered, std::uint32_t pressed) {
        // Pressed wins over hovered, since a button being pressed is normally under the pointer as
        // well.
        return face.pressed ? pressed : face.hovered ? hovered : normal;
    };
    switch (face.kind) {
    case ButtonKind::primary: {
        // Primary and danger buttons use the same fixed colours in the light and dark themes. When
        // disabled they take a single pale fill, whatever the hover or press state.
        const std::uint32_t fill = face.enabled ? pick(0x0F6CBD, 0x0E61AA, 0x0B5596) : 0x9FC4E6;
        return {fill, fill, face.enabled ? 0xFFFFFFu : 0xE8F1FAu};
    }
    case ButtonKind::danger: {
        const std::uint32_t fill = face.enabled ? pick(0xC42B1C, 0xB02719, 0x9E2216) : 0xE3A59F;
        return {fill, fill, face.enabled ? 0xFFFFFFu : 0xFFEDEBu};
    }
    case ButtonKind::link:
        // The page colour fills these fields for completeness; draw_button draws a link's text and
        // returns before it uses a fill or edge.
        return {palette.page, palette.page,
                face.enabled ? (face.pressed ? 0x0B4F8Au : palette.accent) : palette.disabled_text};
    case ButtonKind::secondary:
        break;
    }
    // Pressed and hovered share one fill for secondary buttons.
    return {pick(palette.secondary, palette.secondary_hover, palette.secondary_hover), palette.secondary_edge,
            face.enabled ? palette.ink[0] : palette.disabled_text};
}

// The positions of the rail's steps: each step's x and its label's width in units.
std::vector<std::pair<int, int>> rail_positions(platform::TextMeasure& measure, const WizardFrame& frame,
                                                const std::vector<std::string>& labels, int current)
{
    std::vector<std::pair<int, int>> positions;
    // The rail is laid out from left to right in units even for right-to-left windows;
    // frame.place() mirrors it when it is drawn.
    int x = 324;
    const auto reading =
        frame.right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
    for (std::size_t index = 0; index < labels.size(); ++index) {
        // The weight must match the one draw_rail_step uses. The current step is drawn at 600, and
        // measuring it at 400 could leave its label too little room.
        const auto font = panel_font(frame, 13, int(index) == current ? 600 : 400);
        // Text is measured in device pixels and turned back into units, rounded up so that the
        // label isn't given less than it needs.
        const int width = int(std::ceil(measure.text_width(labels[index], font, reading) / frame.scale));
        positions.push_back({x, width});
        // The 108 units are 34 from the circle's left edge to the label, 2 spare, a gap of 12, the
        // 48-unit bar and another gap of 12. draw_step_rail places the bar by the same sums, so a
        // change to one needs a change to the other.
        x += width + 108;
    }
    return positions;
}

// Steps before current are done and show a check, current is a filled disc with its number, and
// later ones are a ring with theirs. A current equal to the number of labels therefore shows the
// whole rail as done, and a negative one shows all steps as later.
void draw_rail_step(platform::DrawingSurface& surface, const WizardFrame& frame, int index, int current, int x,
                    int width, const std::string& label)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const SurfaceRect circle = frame.place({x, 40, x + 26, 66});
    if (index < current) {
        surface.fill_ellipse(std::nullopt, circle, palette.accent_soft);
        // The 14-unit mark is centred in the 26-unit circle: (26 - 14) / 2 = 6, hence x + 6 and 40
        // + 6 = 46.
        draw_check_mark(surface, frame, x + 6, 46, 14, palette.accent, 2);
    } else {
        if (index == current)
            surface.fill_ellipse(std::nullopt, circle, palette.accent);
        else
            surface.stroke_ellipse(std::nullopt, frame.place({x, 40, x + 25, 65}), palette.ring,
                                   std::max(frame.scale, 1.0));
        // Indexes count from 0 and the shown numbers from 1. The number is centred in the full
        // circle for the current and the later steps alike.
        surface.draw_text(std::nullopt, circle, std::to_string(index + 1), panel_font(frame, 13, 600),
                          index == current ? 0xFFFFFFu : palette.ink[3],
                          frame.text(TextWrap::single_line, TextHorizontal::centre, TextVertical::centre));
    }
    const std::uint32_t ink = index == current ? palette.ink[0] : index < current ? palette.ink[1] : palette.ink[3];
    // The 2 extra units take up rounding between the measured and the drawn width, and they are
    // part of the 108-unit spacing.
    surface.draw_text(std::nullopt, frame.place({x + 34, 40, x + 34 + width + 2, 66}), label,
                      panel_font(frame, 13, index == current ? 600 : 400), ink,
                      frame.text(TextWrap::single_line, TextHorizontal::left, TextVertical::centre));
}

}  // namespace

void draw_step_rail(platform::DrawingSurface& surface, platform::TextMeasure& measure, const WizardFrame& frame,
                    const std::vector<std::string>& labels, int current)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const auto positions = rail_positions(measure, frame, labels, current);
    for (std::size_t index = 0; index < positions.size(); ++index) {
        const auto [x, width] = positions[index];
        draw_rail_step(surface, frame, int(index), current, x, width, labels[index]);
        // Bars stand between steps, so three steps get two bars and the last has none after it.
        if (index + 1 < positions.size()) {
            const int bar = x + 34 + width + 2 + 12;
            // The bar is 2 units high, so a radius of one unit, which is frame.scale in pixels,
            // rounds its ends fully. It takes the accent colour once the step on its leading side
            // is done.
            surface.fill_path(std::nullopt, rounded_rect(frame.place({bar, 52, bar + 48, 54}), frame.scale),
                              int(index) < current ? palette.accent : palette.ring);
        }
    }
}

void draw_side_panel(platform::DrawingSurface& surface, const WizardFrame& frame, int client_height,
                     const std::string& tagline, const std::string& version_line)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const SurfaceRect panel = frame.place({0, 0, 288, WindowUnitsHigh});
    // place() supplies the mirrored x and the width, while the height comes from the real client
    // area, so the panel reaches the bottom even when the window isn't exactly 580 units high.
    const SurfaceRect full{panel.x, 0, panel.width, double(client_height)};
    // The background goes first, since the marks and texts are painted over it.
    surface.fill_crisp_rect(std::nullopt, full, palette.panel);
    const BrandMark& mark = brand_mark();
    const double s = frame.scale;
    // This mark runs from 18 to 438 units across and from 280 to 700 down, past the panel's 288
    // and the window's 580. That is why the panel's rectangle is handed on with it, while the
    // smaller mark below lies wholly inside the panel and passes none.
    const SurfaceRect faint = frame.place({18, 280, 18 + 420, 280 + 420});
    draw_brand_mark(surface, full, mark, faint.x, faint.y, faint.width, 26 / 255.0, -12);
    const SurfaceRect main = frame.place({32, 150, 32 + 112, 150 + 112});
    draw_brand_mark(surface, std::nullopt, mark, main.x, main.y, 112 * s, 1.0, 0);
    const auto left = frame.text(TextWrap::single_line, TextHorizontal::left, TextVertical::top);
    const auto wrapped = frame.text(TextWrap::word_wrap, TextHorizontal::left, TextVertical::top);
    // The text colours are fixed light ones, not the theme's ink, because the panel is a dark blue
    // in both palettes.
    surface.draw_text(std::nullopt, frame.place({32, 274, 272, 318}), "Zephrakon", panel_font(frame, 36, 600), 0xFFFFFF,
                      left);
    surface.draw_text(std::nullopt, frame.place({32, 330, 256, 430}), tagline, panel_font(frame, 14, 400), 0xDCEEFF,
                      wrapped);
    surface.draw_text(std::nullopt, frame.place({32, 518, 272, 558}), version_line, panel_font(frame, 12, 400),
                      0xCFE6FF, wrapped);
}

void draw_button(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect,
                 const std::string& text, const ButtonFace& face)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const ButtonColours colours = button_colours(palette, face);
    const SurfaceRect place = frame.place(rect);
    const double s = frame.scale;
    const double pen = std::max(s, 1.0);
    // Links leave early: they have no shape, their text starts at the reading side instead of the
    // centre, and hover and focus look alike.
    if (face.kind == ButtonKind::link) {
        surface.draw_text(std::nullopt, place, text, button_font(frame, face.kind), colours.text,
                          frame.text(TextWrap::single_line, TextHorizontal::left, TextVertical::centre));
        if (face.hovered || face.focused)
            surface.fill_crisp_rect(std::nullopt, {place.x, place.y + place.height - 3 * s, place.width, pen},
                                    colours.text);
        return;
    }
    // Moved in by half a unit on each side so that the outline, centred on this path, stays within
    // the button's rectangle.
    const SurfaceRect shape{place.x + s / 2, place.y + s / 2, place.width - s, place.height - s};
    surface.fill_path(std::nullopt, rounded_rect(shape, 6 * s), colours.fill);
    if (colours.edge != colours.fill)
        surface.stroke_path(std::nullopt, rounded_rect(shape, 6 * s), colours.edge, pen);
    if (face.focused) {
        // The focus ring lies 2 units inside the button with a slightly smaller radius, which
        // keeps its corners in line with the outer ones.
        const SurfaceRect ring{place.x + 2 * s, place.y + 2 * s, place.width - 4 * s, place.height - 4 * s};
        // White stands out on the coloured fills but not on a light secondary button, so that kind
        // uses the strong ink.
        surface.stroke_path(std::nullopt, rounded_rect(ring, 5 * s),
                            face.kind == ButtonKind::secondary ? palette.ink[0] : 0xFFFFFFu, pen);
    }
    surface.draw_text(std::nullopt, place, text, button_font(frame, face.kind), colours.text,
                      frame.text(TextWrap::single_line, TextHorizontal::centre, TextVertical::centre));
}

void draw_check_box(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect,
                    const std::string& text, bool checked, bool enabled, bool focused)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const double s = frame.scale;
    // The 18-unit square starts 2 units below the top of the rectangle, so it stays beside the
    // first line when the label wraps. In a mirrored window it moves to the right.
    const SurfaceRect box = frame.place({rect.left, rect.top + 2, rect.left + 18, rect.top + 20});
    const std::uint32_t mark = enabled ? palette.accent : palette.disabled_text;
    if (checked) {
        surface.fill_path(std::nullopt, rounded_rect(box, 4 * s), mark);
        // Given in units, not taken from box, because draw_check_mark does its own scaling and
        // mirroring; box is already mirrored.
        draw_check_mark(surface, frame, rect.left, rect.top + 2, 18, 0xFFFFFF, 2);
    } else {
        surface.stroke_path(std::nullopt, rounded_rect(box, 4 * s), enabled ? palette.secondary_edge : palette.ring,
                            std::max(s, 1.0));
    }
    // The label starts 28 units in: 18 for the square and a gap of 10. It wraps within the
    // rectangle, so the caller must make it high enough for all its lines.
    const SurfaceRect label = frame.place({rect.left + 28, rect.top, rect.right, rect.bottom});
    surface.draw_text(std::nullopt, label, text, label_font(frame, LabelFont::body),
                      enabled ? palette.ink[0] : palette.disabled_text,
                      frame.text(TextWrap::word_wrap, TextHorizontal::left, TextVertical::top));
    if (focused) {
        // The ring surrounds the square, not the label, and stands 3 units outside it. The square
        // is 2 units below the rectangle's top, so the ring reaches 1 unit above the rectangle and
        // 3 units past its side; neighbours need to leave that room.
        const SurfaceRect ring{box.x - 3 * s, box.y - 3 * s, box.width + 6 * s, box.height + 6 * s};
        surface.stroke_path(std::nullopt, rounded_rect(ring, 6 * s), palette.ink[0], std::max(s, 1.0));
    }
}

}  // namespace zephrakon::setup
