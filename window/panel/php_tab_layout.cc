/*
 * Turns a PhpTabSource into the rectangles of the tab, working from top to bottom in one pass.
 * layout_php_tab sets up a Flow, whose y moves down past each part as it is placed, so the order
 * of the steps is the order on screen. Chips, setting lines and buttons are placed by helpers that
 * share this Flow. Text is measured with the fonts and strings the painter uses later, so a change
 * to either has to be made on both sides.
 */
#include "window/panel/php_tab_layout.h"

#include <algorithm>

#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::UiTextId;

namespace {

// The running state of one layout pass.
struct Flow {
    platform::TextMeasure& measure;
    const UiFonts& fonts;
    bool right_to_left;
    std::int32_t dpi = 96;
    std::int32_t left = 0;
    std::int32_t right = 0;
    std::int32_t y = 0;
    std::int32_t x = 0;

    // Fixed lengths go through here, so dpi has to be set before the first call.
    [[nodiscard]] std::int32_t s(std::int32_t length) const { return scale_length(length, dpi); }
    [[nodiscard]] std::int32_t width() const { return right - left; }
    [[nodiscard]] std::int32_t width_of(std::string_view text, const Font& font, bool left_to_right = false) const
    {
        return text_width(measure, text, font, right_to_left && !left_to_right);
    }
    [[nodiscard]] std::int32_t height_of(std::string_view text, const Font& font, std::int32_t width) const
    {
        if (text.empty() || width < 1)
            return 0;
        auto reading = right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
        return measure.wrapped_height(text, font, width, reading);
    }
    // A heading and its explanation: beside it when both fit, else under it.
    void heading(std::string_view label, std::string_view text, bool label_left_to_right, Rect& label_rect,
                 Rect& text_rect)
    {
        // Both parts stay on one row only if the whole text fits. With no scaling, a label of 70
        // and a text of 300 need 300 + 8 + 70 + 2 = 380; at 379 the text goes below and may wrap.
        auto label_width = width_of(label, fonts.semibold13, label_left_to_right);
        label_rect = {left, y, std::min(left + label_width + s(2), right), y + s(18)};
        auto text_width = width_of(text, fonts.regular12);
        if (width() < text_width + s(8) + label_width + s(2)) {
            auto height = height_of(text, fonts.regular12, width());
            text_rect = {left, y + s(18), right, y + s(18) + height};
            y += s(18) + height;
        } else {
            text_rect = {label_rect.right + s(8), y, right, y + s(18)};
            y += s(18);
        }
        y += s(8);
    }
    // The next item of a row of chips and buttons, 26 high, wrapping to a new row.
    Rect flow(std::int32_t item_width)
    {
        // An item wider than the row is cut to the row. The x > left test below keeps the first
        // item of a row from wrapping, which would leave an empty row above it.
        item_width = std::min(item_width, width());
        if (x > left && x + item_width > right) {
            x = left;
            y += s(32);
        }
        // Rows are 32 apart, 26 for the item and 6 for the gap. In a width of 200, items of 90
        // start at 0 and 96; a third would end at 282, so it starts the next row at 0.
        Rect item{x, y, x + item_width, y + s(26)};
        x += item_width + s(6);
        return item;
    }
};

// A line without a name is the one where the user types "name = value", so its name is taken from
// the typed text; text that doesn't split gives an empty name.
std::string line_hint_name(const std::string& line, const std::string& new_line)
{
    if (!line.empty())
        return line;
    auto split = split_ini_line(new_line);
    return split ? split->first : std::string();
}

// Places the lines row by row and puts a row's hints under it at full width, so a long hint pushes
// down the rows that follow.
void lay_out_lines(const PhpTabSource& source, Flow& flow, PhpTabLayout& layout)
{
    auto columns = flow.width() >= flow.s(520) ? 3 : 2;
    // The gaps are taken off before dividing: a width of 520 gives (520 - 24) / 3 = 165 per
    // column, and the odd pixel stays free at the right.
    auto column = (flow.width() - flow.s(12) * (columns - 1)) / columns;
    auto count = source.line_names.size();
    // Starts with -1 for each line, so the painter can tell a line without a hint from one
    // pointing at hints[0].
    layout.line_hint.assign(count, -1);
    for (std::size_t start = 0; start < count; start += static_cast<std::size_t>(columns)) {
        auto end = std::min(count, start + static_cast<std::size_t>(columns));
        for (auto at = start; at < end; ++at) {
            auto x = flow.left + static_cast<std::int32_t>(at - start) * (column + flow.s(12));
            layout.line_labels.push_back({x, flow.y, x + column, flow.y + flow.s(16)});
            layout.line_boxes.push_back({x, flow.y + flow.s(20), x + column, flow.y + flow.s(50)});
        }
        flow.y += flow.s(50);
        for (auto at = start; at < end; ++at) {
            auto hint = php_line_hint(source.card, source.series,
                                      line_hint_name(source.line_names[at], source.new_line), source.language);
            if (hint.empty())
                continue;
            auto height = flow.height_of(hint, flow.fonts.regular12, flow.width());
            layout.line_hint[at] = static_cast<int>(layout.hints.size());
            layout.hints.push_back({{flow.left, flow.y + flow.s(4), flow.right, flow.y + flow.s(4) + height}, hint});
            flow.y += height + flow.s(4);
        }
        flow.y += flow.s(12);
    }
    if (count > 0)
        flow.y += flow.s(6);
}

// Works from the right edge: save, then discard, then reset from the left, cut short where it
// would run into discard. Flow is const here, so the caller adds the height of the buttons itself.
void lay_out_buttons(const PhpTabSource& source, const Flow& flow, PhpTabLayout& layout)
{
    auto language = source.language;
    auto body = [&](UiTextId id) { return flow.width_of(window::ui_text(language, id), flow.fonts.regular13); };
    // Unscrolled, the buttons sit at the bottom of the viewport, 30 high with 16 below, unless the
    // content already reaches further down. Once scrolled they follow the content.
    auto top = source.scroll != 0 ? flow.y : std::max(flow.y, source.viewport.bottom - flow.s(46));
    auto bottom = top + flow.s(30);
    // Wide enough for both captions, so the button keeps its size when a save starts.
    auto save = std::max(body(UiTextId::php_save), body(UiTextId::saving));
    layout.save = {flow.right - flow.s(24) - save, top, flow.right, bottom};
    auto discard = body(UiTextId::discard) + flow.s(24);
    layout.discard = {layout.save.left - flow.s(8) - discard, top, layout.save.left - flow.s(8), bottom};
    layout.reset = {flow.left, top,
                    std::min(layout.discard.left - flow.s(8), flow.left + body(UiTextId::reset_defaults) + flow.s(24)),
                    bottom};
}

}  // namespace

std::string php_line_hint(const PhpCard* card, const std::string& series, std::string_view name,
                          window::UiLanguage language)
{
    if (card == nullptr)
        return {};
    // No value means there is nothing to say about the name; an empty value means it is unknown
    // with no similar name to offer.
    auto suggestion = suggest_name(card->known_ini, name);
    if (!suggestion)
        return {};
    std::string named(name);
    if (suggestion->empty())
        return window::ui_text_format(language, UiTextId::php_no_setting_ignored, {series, named});
    return window::ui_text_format(language, UiTextId::php_no_setting_did_you_mean, {series, named, *suggestion});
}

PhpTabLayout layout_php_tab(const PhpTabSource& source, platform::TextMeasure& measure, const UiFonts& fonts,
                            bool right_to_left)
{
    PhpTabLayout layout;
    if (source.name.empty())
        return layout;
    Flow flow{measure, fonts, right_to_left};
    flow.dpi = source.dpi;
    flow.left = source.panel.left + flow.s(16);
    flow.right = source.panel.right - flow.s(16);
    // Scrolled content starts above the viewport, so rectangles can have a top smaller than
    // viewport.top.
    flow.y = source.viewport.top + flow.s(14) - source.scroll;
    auto language = source.language;
    layout.name = source.name;
    layout.panel = source.panel;
    layout.viewport = source.viewport;
    layout.title = {flow.left, flow.y, flow.right, flow.y + flow.s(20)};
    flow.y += flow.s(28);
    if (!source.series.empty()) {
        auto text = window::ui_text_format(language, UiTextId::open_settings_php, {source.series});
        auto width = flow.width_of(text, fonts.regular13) + flow.s(24);
        layout.open_settings = {flow.left, flow.y, std::min(flow.left + width, flow.right), flow.y + flow.s(30)};
        flow.y += flow.s(48);
    }
    flow.heading(window::ui_text(language, UiTextId::extensions),
                 window::ui_text_format(language, UiTextId::php_defaults_with_projects_changes, {source.series}), false,
                 layout.extensions_label, layout.extensions_text);
    flow.x = flow.left;
    for (const auto& [name, on] : source.chips) {
        // Measured with the "+ " that the painter also puts before an extension that is switched
        // on.
        auto text = on ? "+ " + name : name;
        layout.chips.push_back(flow.flow(flow.width_of(text, fonts.regular13, true) + flow.s(20)));
    }
    if (source.chips.empty())
        layout.no_changes =
            flow.flow(flow.width_of(window::ui_text(language, UiTextId::no_changes), fonts.regular12) + flow.s(4));
    layout.change =
        flow.flow(flow.width_of(window::ui_text(language, UiTextId::project_php_change), fonts.regular13) + flow.s(24));
    // y is still the top of the last chip row: 26 for its height and 18 as the gap.
    flow.y += flow.s(44);
    flow.heading("php.ini", window::ui_text_format(language, UiTextId::empty_php_default_shown_grey, {source.series}),
                 true, layout.ini_label, layout.ini_text);
    lay_out_lines(source, flow, layout);
    auto note = window::ui_text_format(language, UiTextId::saved_projects_project_takes_them, {"zephrakon.json"});
    // The 24 and the 20 are the painter's insets, 12 on each side and 10 above and below. The
    // status below does the same with 7 and 7.
    auto note_height = flow.height_of(note, fonts.regular12, flow.width() - flow.s(24));
    layout.note = {flow.left, flow.y, flow.right, flow.y + note_height + flow.s(20)};
    flow.y = layout.note.bottom + flow.s(12);
    if (!source.status.empty()) {
        auto height = flow.height_of(source.status, fonts.regular12, flow.width() - flow.s(24));
        layout.status = {flow.left, flow.y, flow.right, flow.y + height + flow.s(14)};
        flow.y = layout.status.bottom + flow.s(12);
    }
    lay_out_buttons(source, flow, layout);
    // Scroll and viewport top are taken out again, so the height doesn't depend on scrolling. With
    // top 100 and y at 540, it is 540 + 46 - 100 = 486; scrolled by 40, y is 500 and the sum is
    // again 486.
    layout.content_height = flow.y + flow.s(30) + flow.s(16) + source.scroll - source.viewport.top;
    return layout;
}

}  // namespace zephrakon::window
