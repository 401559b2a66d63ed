/*
 * Measures and paints the pieces settings pages are made of: wrapped texts, button rows, choice
 * rows, cards, switches and small marks. A page first calls the measuring and placing functions to
 * get rectangles, then hands those to the painters, which must use the same fonts. Lengths are
 * units scaled by the host, and colours are indexes into its palette. Most painters take an empty
 * rectangle to mean that the piece is not shown and draw nothing, so pages can pass optional parts
 * without testing them.
 */
#include "window/settings/page_painting.h"

#include <algorithm>

#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

namespace {

// Border thickness that follows the screen but never drops below one pixel: 1 at 96 dpi, 1.5 at
// 144.
float pen(SettingsHost& host)
{
    return std::max(1.0f, static_cast<float>(host.dpi()) / 96.0f);
}

platform::TextReading reading(SettingsHost& host)
{
    return host.right_to_left() ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
}

}  // namespace

std::int32_t measure_wrapped_height(SettingsHost& host, std::string_view text, const window::Font& font,
                                    std::int32_t width)
{
    // Nothing to wrap, or no room for it, counts as no height. place_choice_row relies on the zero
    // to leave out the detail.
    if (text.empty() || width <= 0)
        return 0;
    return host.measure().wrapped_height(text, font, width, reading(host));
}

std::int32_t measure_width(SettingsHost& host, std::string_view text, const window::Font& font)
{
    return window::text_width(host.measure(), text, font, host.right_to_left());
}

// The gaps lie only between columns, so there is one fewer than columns: 600 wide with gaps of 12
// and 3 columns gives (600 - 24) / 3 = 192. Division rounds down, which may leave a few pixels at
// the end. The number of columns must not be zero.
std::int32_t grid_column_width(std::int32_t inner, std::int32_t gap, std::int32_t columns)
{
    return (inner - gap * (columns - 1)) / columns;
}

std::int32_t fitting_grid_columns(std::int32_t inner, std::int32_t least, std::int32_t gap,
                                  const std::vector<std::int32_t>& needs)
{
    // Adding one gap to the width gives every column a gap of its own, so a plain division counts
    // them: 600 wide, least 180, gap 12 gives 612 / 192 = 3. The result is held between 1 and 4.
    auto columns = std::clamp((inner + gap) / (least + gap), 1, 4);
    auto widest = needs.empty() ? 0 : *std::max_element(needs.begin(), needs.end());
    // Drops columns until the widest need fits: a need of 200 exceeds 192 at three columns, so two
    // of 294 are used. One column stays even when that is too narrow.
    while (columns > 1 && grid_column_width(inner, gap, columns) < widest)
        --columns;
    return columns;
}

// Places buttons one after another and moves on its own position, so the calls must come in the
// order the buttons should appear.
Rect ButtonFlow::place(SettingsHost& host, std::string_view label)
{
    auto width = measure_width(host, label, host.fonts().regular13) + host.scale(24);
    if (x > row_start && x + width > right) {
        x = row_start;
        y += host.scale(38);
    }
    Rect rect{x, y, x + width, y + host.scale(30)};
    x += width + host.scale(8);
    return rect;
}

ChoiceRowRects place_choice_row(SettingsHost& host, std::int32_t row_left, std::int32_t label_left, std::int32_t right,
                                std::int32_t top, std::string_view detail)
{
    // The wrap width is held at 80 units or more, so a very narrow page does not turn the detail
    // into a column of single words.
    auto detail_height =
        measure_wrapped_height(host, detail, host.fonts().regular12, std::max(host.scale(80), right - label_left));
    ChoiceRowRects rects;
    // The label takes the first 24 units, then comes the detail and 4 more below it: a detail 32
    // high makes a row of 60, and none gives the least height of 30.
    rects.row = {row_left - host.scale(6), top, right, top + std::max(host.scale(30), host.scale(28) + detail_height)};
    rects.label = {label_left, top + host.scale(4), right, top + host.scale(24)};
    if (detail_height > 0)
        rects.detail = {label_left, top + host.scale(24), right, top + host.scale(24) + detail_height};
    return rects;
}

CardInside card_inside(SettingsHost& host, std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto inner_left = left + host.scale(16);
    auto inner_right = right - host.scale(16);
    return {inner_left, inner_right, inner_right - inner_left, top + host.scale(14)};
}

void paint_card(window::Canvas& canvas, SettingsHost& host, const Rect& rect)
{
    if (rect.empty())
        return;
    const auto& palette = host.palette();
    canvas.fill_round_rect_bordered(rect, host.scale_f(8), palette[3], palette[4], pen(host));
}

// Drawn 2 units outside the control so it does not cover the edge. It has no test for an empty
// rectangle; callers must not ask for a ring round something not shown.
void paint_focus_ring(window::Canvas& canvas, SettingsHost& host, const Rect& rect)
{
    auto grow = host.scale(2);
    Rect ring{rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow};
    canvas.stroke_round_rect(ring, host.scale_f(6), host.palette()[7], host.scale_f(2));
}

void paint_button(window::Canvas& canvas, SettingsHost& host, const Rect& rect, bool hot, bool focused, bool enabled)
{
    if (rect.empty())
        return;
    const auto& palette = host.palette();
    // Disabled wins over hover, so a button that cannot be used does not light up under the
    // pointer.
    auto fill = !enabled ? palette[30] : hot ? palette[6] : palette[15];
    canvas.fill_round_rect_bordered(rect, host.scale_f(4), fill, palette[16], pen(host));
    if (focused)
        paint_focus_ring(canvas, host, rect);
}

void paint_path_box(window::Canvas& canvas, SettingsHost& host, const Rect& rect)
{
    if (rect.empty())
        return;
    const auto& palette = host.palette();
    canvas.fill_round_rect_bordered(rect, host.scale_f(4), palette[0], palette[14], pen(host));
}

void paint_radio_row(window::Canvas& canvas, SettingsHost& host, const ChoiceRowRects& row, bool selected, bool hot,
                     bool focused)
{
    if (row.row.empty())
        return;
    const auto& palette = host.palette();
    if (hot)
        canvas.fill_round_rect(row.row, host.scale_f(4), palette[6]);
    // The circle's place comes from the label, not the row, so indented rows carry their circle
    // with them and it stays level with the label when a detail makes the row taller.
    auto x = static_cast<float>(row.label.left - host.scale(18));
    auto y = static_cast<float>(row.label.top + row.label.bottom) / 2.0f;
    if (selected) {
        canvas.fill_circle(x, y, host.scale_f(8), palette[11]);
        canvas.fill_circle(x, y, host.scale_f(3.5f), palette[12]);
    } else {
        canvas.fill_circle(x, y, host.scale_f(8), palette[13]);
        // Half the pen comes off the radius, so a stroke centred on it has its outer edge at 8
        // units, the size of the selected circle.
        canvas.stroke_circle(x, y, host.scale_f(8) - pen(host) / 2.0f, palette[18], pen(host));
    }
    if (focused)
        paint_focus_ring(canvas, host, row.row);
}

void paint_switch(window::Canvas& canvas, SettingsHost& host, const Rect& rect, bool on, bool hot, bool focused)
{
    if (rect.empty())
        return;
    const auto& palette = host.palette();
    auto radius = static_cast<float>(rect.height()) / 2.0f;
    // The knob grows from 5 to 6 units under the pointer; its centre stays 9 units from the end.
    auto knob = host.scale_f(hot ? 6.0f : 5.0f);
    auto y = static_cast<float>(rect.top + rect.bottom) / 2.0f;
    if (on) {
        canvas.fill_round_rect(rect, radius, palette[11]);
        canvas.fill_circle(static_cast<float>(rect.right - host.scale(9)), y, knob, palette[20]);
    } else {
        canvas.fill_round_rect_bordered(rect, radius, palette[17], palette[18], pen(host));
        canvas.fill_circle(static_cast<float>(rect.left + host.scale(9)), y, knob, palette[19]);
    }
    if (focused) {
        // Unlike the usual ring, this one has fully round ends, with a radius of half its own
        // height, to follow the switch's shape.
        auto grow = host.scale(3);
        Rect ring{rect.left - grow, rect.top - grow, rect.right + grow, rect.bottom + grow};
        canvas.stroke_round_rect(ring, static_cast<float>(ring.height()) / 2.0f, palette[7], host.scale_f(2));
    }
}

void paint_title(window::Canvas& canvas, SettingsHost& host, const Rect& rect, UiTextId id)
{
    canvas.text_in_rect(rect, ui_text(host.language(), id), host.fonts().semibold20, host.palette()[1],
                        window::TextAlign::start, false);
}

void paint_wrapped(window::Canvas& canvas, SettingsHost& host, const Rect& rect, std::string_view text,
                   const window::Font& font, std::uint8_t role)
{
    if (!rect.empty() && !text.empty())
        canvas.text(rect, text, font, host.palette()[role]);
}

void paint_chevron(window::Canvas& canvas, SettingsHost& host, const Rect& box)
{
    // Two strokes that meet at the lowest point, giving an arrow that points down, centred 14
    // units from the box's right edge.
    auto tip = static_cast<float>(box.right) - host.scale_f(14);
    auto middle = static_cast<float>(box.top + box.bottom) / 2.0f;
    auto colour = host.palette()[2];
    auto pen = host.scale_f(1.3f);
    canvas.draw_line(tip - host.scale_f(4), middle - host.scale_f(2), tip, middle + host.scale_f(2), colour, pen);
    canvas.draw_line(tip, middle + host.scale_f(2), tip + host.scale_f(4), middle - host.scale_f(2), colour, pen);
}

void paint_check_mark(window::Canvas& canvas, SettingsHost& host, const Rect& box, std::uint32_t colour)
{
    // Offsets count from the right edge on a right-to-left canvas. The mark runs from 3.5 to 12.5,
    // so in a box 16 units wide it covers the same span either way.
    auto x = [&](float at) {
        return canvas.right_to_left() ? static_cast<float>(box.right) - host.scale_f(at)
                                      : static_cast<float>(box.left) + host.scale_f(at);
    };
    auto y = [&](float at) { return static_cast<float>(box.top) + host.scale_f(at); };
    canvas.draw_line(x(3.5f), y(8), x(6.5f), y(11), colour, host.scale_f(1.6f));
    canvas.draw_line(x(6.5f), y(11), x(12.5f), y(5), colour, host.scale_f(1.6f));
}

// For text in a single rectangle line; left_to_right goes on to the canvas for labels that must
// keep that order on a right-to-left page.
void paint_line(window::Canvas& canvas, SettingsHost& host, const Rect& rect, std::string_view text,
                const window::Font& font, std::uint8_t role, bool left_to_right)
{
    if (!rect.empty() && !text.empty())
        canvas.text_in_rect(rect, text, font, host.palette()[role], window::TextAlign::start, left_to_right);
}

void paint_button_label(window::Canvas& canvas, SettingsHost& host, const Rect& rect, std::string_view text,
                        bool enabled)
{
    if (!rect.empty())
        canvas.text_in_rect(rect, text, host.fonts().regular13, host.palette()[enabled ? 1 : 31],
                            window::TextAlign::centre, false);
}

}  // namespace zephrakon::window
