/*
 * Turns sizes and positions given in 96-dpi units into device pixels and paints the small pieces
 * of the setup windows with them. WizardFrame carries the scale, mirror and theme through each
 * call, and place() is the step where a unit rectangle is scaled and, for right-to-left languages,
 * flipped across the client width. The drawing functions look up their palette from the frame and
 * keep no state between calls. Text is measured with the same fonts it is drawn with, so
 * text_bottom can tell a page where to put what follows a wrapped label.
 */
#include "setup/wizard_look.h"

#include <algorithm>
#include <cmath>

namespace zephrakon::setup {

namespace {

using platform::SurfaceRect;
using platform::TextHorizontal;
using platform::TextVertical;
using platform::TextWrap;

// Values are matched to WizardPalette's fields by position, so a field added or moved there must
// be added or moved in both palettes. The arrays follow the order of Ink and BoxLook: ink[4] is
// the error colour. The third box has equal fill and edge, which draw_box takes to mean no border.
constexpr WizardPalette Light{0xFFFFFF,
                              0x0364B5,
                              {0x1B1B1B, 0x3B3B3B, 0x5F5F5F, 0x616161, 0xC42B1C},
                              {0xFFFFFF, 0xFFFFFF, 0xF7F7F7, 0xF5FAFD},
                              {0xD6D6D6, 0xE1E1E1, 0xF7F7F7, 0xDCEBFA},
                              0xE6E6E6,
                              0x0F6CBD,
                              0xDCEBFA,
                              0xC9C9C9,
                              0xA8A8A8,
                              0xFFFFFF,
                              0xF5F5F5,
                              0xC9C9C9,
                              0xA0A0A0,
                              0xFDE7E9};
constexpr WizardPalette Dark{0x202020,
                             0x0A4A85,
                             {0xF3F3F3, 0xD6D6D6, 0xB4B4B4, 0x9E9E9E, 0xFF99A4},
                             {0x2B2B2B, 0x2B2B2B, 0x2D2D2D, 0x1E3347},
                             {0x4A4A4A, 0x3F3F3F, 0x2D2D2D, 0x2F5273},
                             0x3A3A3A,
                             0x4CA3E8,
                             0x1F3B57,
                             0x6A6A6A,
                             0x7A7A7A,
                             0x2D2D2D,
                             0x383838,
                             0x5A5A5A,
                             0x7A7A7A,
                             0x4A2228};

// Both lists name the same families; the order decides which is tried first for characters that
// both fonts have.
std::string text_family(const WizardFrame& frame)
{
    return frame.right_to_left ? "Noto Sans Arabic UI, Noto Sans" : "Noto Sans, Noto Sans Arabic UI";
}

// A unit point's device x, mirrored for a right-to-left window.
double device_x(const WizardFrame& frame, double units)
{
    // At scale 1.5 in a window 1320 pixels wide, unit 100 lies at 150, or at 1170 when mirrored.
    // This suits single points and vertical lines; a shape with width needs place(), which also
    // allows for its extent.
    const double x = units * frame.scale;
    return frame.right_to_left ? frame.width - x : x;
}

void disc(platform::DrawingSurface& surface, const WizardFrame& frame, double x, double y, double size,
          std::uint32_t colour)
{
    // UnitRect holds whole units, so fractions are cut off here.
    surface.fill_ellipse(std::nullopt, frame.place({int(x), int(y), int(x + size), int(y + size)}), colour);
}

}  // namespace

platform::ShapePath rounded_rect(const SurfaceRect& rect, double radius)
{
    // The radius is held to half the shorter side so that corner arcs can't overlap: a 100 by 10
    // rectangle asked for 8 gets 5. A negative size ends at radius 0.
    radius = std::max(0.0, std::min({radius, rect.width / 2, rect.height / 2}));
    const double d = radius * 2;
    using Kind = platform::PathPiece::Kind;
    // Angles run clockwise from the right-hand side, so the arcs go top left, top right, bottom
    // right, bottom left. The straight sides come from joining each arc's end to the next one's
    // start, and the close piece adds the left side.
    return {{Kind::arc, {rect.x, rect.y, d, d}, 180, 90},
            {Kind::arc, {rect.x + rect.width - d, rect.y, d, d}, 270, 90},
            {Kind::arc, {rect.x + rect.width - d, rect.y + rect.height - d, d, d}, 0, 90},
            {Kind::arc, {rect.x, rect.y + rect.height - d, d, d}, 90, 90},
            {Kind::close, {}, 0, 0}};
}

void draw_check_mark(platform::DrawingSurface& surface, const WizardFrame& frame, double x, double y, double size,
                     std::uint32_t colour, double pen)
{
    // The mark's place is mirrored, its shape isn't: a check reads the same in every script.
    const double u = size / 16;
    const double s = frame.scale;
    // The mirrored corner is still the mark's left edge, because the points below are added
    // rightwards. At scale 1 and width 880, a 14-unit mark at x 330 starts at 880 - 344 = 536.
    const double left = frame.right_to_left ? frame.width - (x + size) * s : x * s;
    const auto point = [&](double px, double py) { return std::pair{left + px * u * s, (y + py * u) * s}; };
    // A short stroke down to the low point, then a long one up to the right; both share the middle
    // point.
    const auto [ax, ay] = point(3.5, 8.5);
    const auto [bx, by] = point(6.5, 11.5);
    const auto [cx, cy] = point(12.5, 4.5);
    surface.draw_line(std::nullopt, ax, ay, bx, by, colour, pen * s);
    surface.draw_line(std::nullopt, bx, by, cx, cy, colour, pen * s);
}

const WizardPalette& wizard_palette(bool dark)
{
    return dark ? Dark : Light;
}

SurfaceRect WizardFrame::place(const UnitRect& rect) const
{
    const double left = rect.left * scale;
    const double wide = (rect.right - rect.left) * scale;
    // Mirroring turns the right edge into the left one and keeps the width: 324 to 844 in an
    // 880-pixel window at scale 1 becomes 36 to 556.
    return {right_to_left ? width - left - wide : left, rect.top * scale, wide, (rect.bottom - rect.top) * scale};
}

platform::TextPlacement WizardFrame::text(TextWrap wrap, TextHorizontal horizontal, TextVertical vertical) const
{
    // Callers ask for left meaning the side where reading starts, so the two sides swap here and
    // centre stays. A caller must not swap them itself, or the text ends up on the wrong side.
    if (right_to_left && horizontal == TextHorizontal::left)
        horizontal = TextHorizontal::right;
    else if (right_to_left && horizontal == TextHorizontal::right)
        horizontal = TextHorizontal::left;
    return {wrap, horizontal, vertical,
            right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right};
}

platform::FontSpec label_font(const WizardFrame& frame, LabelFont font)
{
    const auto sized = [&](int units, int weight) {
        // Rounded to whole pixels, so 26 units at scale 1.5 is 39. The floor of 1 keeps a very
        // small scale from giving a font size of 0.
        return platform::FontSpec{text_family(frame), std::max(1, int(std::lround(units * frame.scale))), weight};
    };
    switch (font) {
    case LabelFont::heading:
        return sized(26, 600);
    case LabelFont::body_bold:
        return sized(14, 600);
    case LabelFont::small:
        return sized(12, 400);
    case LabelFont::small_bold:
        return sized(12, 600);
    case LabelFont::mono:
        return {"Noto Sans Mono, DejaVu Sans Mono", std::max(1, int(std::lround(13 * frame.scale))), 400};
    // Lead and body share the size and weight returned after the switch.
    case LabelFont::lead:
    case LabelFont::body:
        break;
    }
    return sized(14, 400);
}

int text_bottom(platform::TextMeasure& measure, const WizardFrame& frame, const UnitRect& rect, std::string_view text,
                LabelFont font)
{
    if (text.empty())
        return rect.top;
    const auto reading =
        frame.right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
    // Cutting to a whole pixel makes the measuring width at most the drawn one, so the measured
    // text doesn't get more room than the label has.
    const int width = static_cast<int>(frame.place(rect).width);
    const int pixels = measure.wrapped_height(text, label_font(frame, font), width, reading);
    // Rounded up so that the next control can't overlap the last line: 50 pixels at scale 1.5 is
    // 33.3 units and counts as 34.
    return rect.top + static_cast<int>(std::ceil(pixels / frame.scale));
}

platform::FontSpec button_font(const WizardFrame& frame, ButtonKind kind)
{
    const bool bold = kind == ButtonKind::primary || kind == ButtonKind::danger;
    return {text_family(frame), std::max(1, int(std::lround(14 * frame.scale))), bold ? 600 : 400};
}

platform::FontSpec panel_font(const WizardFrame& frame, int units, int weight)
{
    return {text_family(frame), std::max(1, int(std::lround(units * frame.scale))), weight};
}

void draw_item(platform::DrawingSurface& surface, const WizardFrame& frame, int x, int y, ItemType type)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const double s = frame.scale;
    switch (type) {
    case ItemType::small_done:
        disc(surface, frame, x, y, 20, palette.accent_soft);
        // A 14-unit mark in a 20-unit disc leaves 3 units on each side; the large version below
        // does the same with 28 in 56 and an offset of 14.
        draw_check_mark(surface, frame, x + 3, y + 3, 14, palette.accent, 2);
        break;
    case ItemType::in_progress: {
        const SurfaceRect ring = frame.place({x + 3, y + 3, x + 17, y + 17});
        surface.stroke_ellipse(std::nullopt, ring, palette.accent_soft, 2 * s);
        using Kind = platform::PathPiece::Kind;
        const double start = frame.right_to_left ? 210 : -90;
        surface.stroke_path(std::nullopt, {{Kind::arc, ring, start, 120}}, palette.accent, 2 * s);
        break;
    }
    case ItemType::waiting:
        // The 8-unit dot sits 6 units in, which centres it in the same 20-unit cell as the done
        // mark.
        disc(surface, frame, x + 6, y + 6, 8, palette.waiting);
        break;
    case ItemType::information: {
        surface.stroke_ellipse(std::nullopt, frame.place({x + 1, y + 1, x + 15, y + 15}), palette.accent, 1.4 * s);
        // The stem and dot are upright lines, so mirroring their shared x is enough and their y
        // values are just scaled.
        const double cx = device_x(frame, x + 8);
        surface.draw_line(std::nullopt, cx, (y + 7) * s, cx, (y + 11.2) * s, palette.accent, 1.6 * s);
        surface.draw_line(std::nullopt, cx, (y + 4.6) * s, cx, (y + 4.8) * s, palette.accent, 1.6 * s);
        break;
    }
    case ItemType::large_done:
        disc(surface, frame, x, y, 56, palette.accent_soft);
        draw_check_mark(surface, frame, x + 14, y + 14, 28, palette.accent, 3);
        break;
    case ItemType::large_error: {
        disc(surface, frame, x, y, 56, palette.error_soft);
        const double cx = device_x(frame, x + 28);
        surface.draw_line(std::nullopt, cx, (y + 16) * s, cx, (y + 32) * s, palette.ink[4], 3.5 * s);
        surface.draw_line(std::nullopt, cx, (y + 40) * s, cx, (y + 40.2) * s, palette.ink[4], 3.5 * s);
        break;
    }
    }
}

void draw_box(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect, BoxLook look)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const auto index = static_cast<std::size_t>(look);
    const SurfaceRect place = frame.place(rect);
    surface.fill_path(std::nullopt, rounded_rect(place, 8 * frame.scale), palette.box_fill[index]);
    if (palette.box_fill[index] != palette.box_edge[index]) {
        const double pen = std::max(frame.scale, 1.0);
        // A stroke is centred on its path, so the path moves in by half the pen to keep the border
        // inside the box. The pen is at least one device pixel, however small the scale.
        const SurfaceRect edge{place.x + pen / 2, place.y + pen / 2, place.width - pen, place.height - pen};
        surface.stroke_path(std::nullopt, rounded_rect(edge, 8 * frame.scale), palette.box_edge[index], pen);
    }
}

void draw_progress(platform::DrawingSurface& surface, const WizardFrame& frame, const UnitRect& rect, double value)
{
    const WizardPalette& palette = wizard_palette(frame.dark);
    const SurfaceRect track = frame.place(rect);
    surface.fill_path(std::nullopt, rounded_rect(track, track.height / 2), palette.rule);
    // The empty track is already drawn, so zero or less leaves it bare instead of showing the
    // minimum fill below.
    if (value <= 0)
        return;
    // The fill is never shorter than the track is high, so both round ends fit: on a track 520
    // wide and 6 high, 0.005 would give 2.6 and is drawn as 6. Values above 1 stop at the full
    // track.
    const double width = std::max(std::min(value, 1.0) * track.width, track.height);
    // In a right-to-left window the fill is held to the right end and grows leftwards.
    const double x = frame.right_to_left ? track.x + track.width - width : track.x;
    surface.fill_path(std::nullopt, rounded_rect({x, track.y, width, track.height}, track.height / 2), palette.accent);
}

}  // namespace zephrakon::setup
