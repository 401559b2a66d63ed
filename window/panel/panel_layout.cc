/*
 * Computes the panel's rectangles from top to bottom: the frame, the tab strip, the viewport below
 * it and the content of the current tab. A Pass carries the inputs and the content's sides through
 * the helpers, which write into one PanelLayout and take positions from rectangles set earlier, so
 * the order of the calls matters. Content is placed at its scrolled position, while its height is
 * worked out free of the scroll. Rectangles of tabs that aren't current keep their defaults, which
 * hit testing and painting rely on.
 */
#include "window/panel/panel_layout.h"

#include <algorithm>

#include "window/projects/project_rules.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"

namespace zephrakon::window {

namespace {

// The measures of one layout pass.
struct Pass {
    const PanelFrame& frame;
    const PanelSource& source;
    platform::TextMeasure& measure;
    const UiFonts& fonts;
    bool right_to_left;
    // Set once the panel's rectangle is known and before height_of or a lay_out function runs, as
    // these read them.
    std::int32_t left = 0;  // the content's sides
    std::int32_t right = 0;

    [[nodiscard]] std::int32_t s(std::int32_t length) const { return scale_length(length, frame.dpi); }
    [[nodiscard]] std::int32_t hairline() const { return std::max(1, s(1)); }
    [[nodiscard]] std::int32_t width_of(std::string_view text, const Font& font) const
    {
        return text_width(measure, text, font, right_to_left);
    }
    [[nodiscard]] std::int32_t height_of(std::string_view text, const Font& font) const
    {
        auto reading = right_to_left ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
        return measure.wrapped_height(text, font, right - left, reading);
    }
    [[nodiscard]] std::int32_t widest(const std::vector<std::string>& texts, const Font& font) const
    {
        std::int32_t widest = 0;
        for (const auto& text : texts)
            widest = std::max(widest, width_of(text, font));
        return widest;
    }
};

void lay_out_tabs(const Pass& pass, PanelLayout& layout)
{
    auto tabs = shown_panel_tabs(pass.source.tabs, pass.source.current);
    std::vector<std::int32_t> widths;
    for (std::size_t at = 0; at < tabs.size(); ++at) {
        auto title = at < pass.source.tab_titles.size() ? pass.source.tab_titles[at] : std::string();
        // Measured in the semibold font of the current tab, so that a tab doesn't change its text
        // width on becoming current.
        widths.push_back(pass.width_of(title, pass.fonts.semibold13) + pass.s(2));
    }
    auto padding = fit_width(widths, pass.right - pass.left, pass.s(14), pass.s(4));
    auto top = layout.address_line.bottom + pass.s(10);
    layout.tab_strip = {pass.left, top, pass.right, top + pass.s(36)};
    auto x = pass.left;
    for (std::size_t at = 0; at < tabs.size(); ++at) {
        // The padding goes on both sides: a width of 50 with a padding of 14 makes a tab of 78.
        // Tabs past the content's right side shrink to nothing.
        auto right = x + std::min(pass.right - x, widths[at] + 2 * padding);
        layout.tabs.push_back({{x, top, right, top + pass.s(36)}, tabs[at]});
        x = right;
    }
}

// The open row from `top`: its buttons 32 square, the gap narrowed until they fit (not below 2).
void lay_out_open_row(const Pass& pass, PanelLayout& layout, std::int32_t top)
{
    const auto& project = *pass.source.project;
    std::vector<OpenKind> kinds;
    if (window::is_local_address(project.address))
        kinds.push_back(OpenKind::browser);
    kinds.insert(kinds.end(), {OpenKind::folder, OpenKind::terminal, OpenKind::editor});
    if (pass.source.studio)
        kinds.push_back(OpenKind::studio);
    auto n = static_cast<std::int32_t>(kinds.size());
    auto size = pass.s(32);
    auto gap = pass.s(8);
    // Five buttons in a width of 180 at 96 dpi: 5 * 32 + 4 * 8 = 192 is too wide, and the gap goes
    // from 8 down to 5, where 160 + 20 fits. The hairline is at least 1, so the loop ends.
    while (n * size + (n - 1) * gap > pass.right - pass.left && gap > pass.s(2))
        gap -= pass.hairline();
    auto x = pass.left;
    for (auto kind : kinds) {
        layout.open_buttons.push_back({{x, top, x + size, top + size}, kind});
        x += size + gap;
    }
}

// The General tab from `y`; answers where its content ends.
std::int32_t lay_out_general(const Pass& pass, PanelLayout& layout, std::int32_t y)
{
    auto s = [&](std::int32_t length) { return pass.s(length); };
    auto left = pass.left;
    auto right = pass.right;
    if (!pass.source.download_text.empty()) {
        auto width = pass.width_of(pass.source.download_text, pass.fonts.regular13) + s(24);
        // Goes into open_buttons first, so while it is shown the indices of the open row are one
        // higher.
        layout.open_buttons.push_back({{left, y, std::min(left + width, right), y + s(32)}, OpenKind::download});
        y += s(32) + s(8);
    }
    lay_out_open_row(pass, layout, y);
    auto row = y;
    layout.folder_heading = {left, row + s(46), right, row + s(64)};
    layout.folder_path = {left, row + s(66), right, row + s(84)};
    layout.versions_heading = {left, row + s(98), right, row + s(116)};
    auto grid = row + s(120);
    auto column = (right - left - s(10)) / 2;
    auto count = static_cast<std::int32_t>(pass.source.version_rows);
    for (std::int32_t at = 0; at < count; ++at) {
        auto x = at % 2 == 0 ? left : left + column + s(10);
        auto top = grid + (at / 2) * s(62);
        layout.version_cells.push_back({{x, top, x + column, top + s(16)}, {x, top + s(20), x + column, top + s(52)}});
    }
    auto rows = (count + 1) / 2;
    // Cells fill two columns row by row, so five cells make 3 rows: 3 * 52 + 2 * 10 = 176 at 96
    // dpi. Without cells, max keeps the number of gaps from becoming -1.
    auto end = grid + rows * s(52) + std::max(rows - 1, 0) * s(10);
    if (!pass.source.php_off_note.empty()) {
        layout.php_note = {left, end + s(6), right, end + s(38)};
        end += s(38);
    }
    layout.saved_in = {left, end + s(6), right, end + s(28)};
    auto keep = end + s(28) + s(14);
    // Centred on the line where the title meets the description, 18 below `keep`; both texts end
    // 12 short of the switch.
    layout.keep_switch = {right - s(40), keep + s(18) - s(10), right, keep + s(18) + s(10)};
    layout.keep_title = {left, keep, layout.keep_switch.left - s(12), keep + s(18)};
    layout.keep_description = {left, keep + s(18), layout.keep_switch.left - s(12), keep + s(36)};
    auto remove = pass.widest(pass.source.remove_texts, pass.fonts.regular13) + s(24);
    layout.remove_button = {left, keep + s(50), std::min(left + remove, right), keep + s(82)};
    return keep + s(82) + s(14);
}

std::int32_t lay_out_database(const Pass& pass, PanelLayout& layout, std::int32_t y)
{
    auto s = [&](std::int32_t length) { return pass.s(length); };
    layout.database_card = {pass.left, y, pass.right, y + s(56)};
    auto copy = pass.width_of(pass.source.copy_text, pass.fonts.regular12) + s(24);
    layout.copy_button = {pass.right - s(12) - copy, y + s(14), pass.right - s(12), y + s(42)};
    // The user line has what is left up to here, less its own inset: with sides at 0 and 328 and a
    // copy button 100 wide, the button starts at 216, the texts end at 204 and the line has 192.
    auto texts_right = layout.copy_button.left - s(12);
    // A user line that doesn't fit beside the copy button takes the card's width, the button under it.
    if (pass.width_of(pass.source.database_user, pass.fonts.regular12) > texts_right - pass.left - s(12)) {
        texts_right = pass.right - s(12);
        // Grows the card from 56 to 90, which leaves 8 under the moved copy button. The phpMyAdmin
        // button is placed from this bottom, so it must be final before that.
        layout.database_card.bottom += s(34);
        layout.copy_button = {pass.left + s(12), y + s(54), std::min(pass.left + s(12) + copy, texts_right), y + s(82)};
    }
    layout.database_title = {pass.left + s(12), y + s(9), texts_right, y + s(28)};
    layout.database_user = {pass.left + s(12), y + s(28), texts_right, y + s(46)};
    auto top = layout.database_card.bottom + s(14);
    auto width = pass.widest(pass.source.phpmyadmin_texts, pass.fonts.regular12) + s(24);
    layout.phpmyadmin_button = {pass.left, top, std::min(pass.left + width, pass.right), top + s(28)};
    if (pass.source.phpmyadmin_installed)
        return layout.phpmyadmin_button.bottom + s(14);
    // Level with the button's top. paint_database_texts tells this place from the one underneath
    // by comparing the note's top with the button's bottom.
    layout.phpmyadmin_note = {std::min(layout.phpmyadmin_button.right + s(12), pass.right), top, pass.right,
                              top + s(28)};
    // A note that doesn't fit beside the button goes under it, wrapped, rather than cut short.
    const auto& note = pass.source.phpmyadmin_note;
    if (pass.width_of(note, pass.fonts.regular12) <= layout.phpmyadmin_note.width())
        return layout.phpmyadmin_button.bottom + s(14);
    auto under = layout.phpmyadmin_button.bottom + s(8);
    layout.phpmyadmin_note = {pass.left, under, pass.right, under + pass.height_of(note, pass.fonts.regular12)};
    return layout.phpmyadmin_note.bottom + s(14);
}

}  // namespace

bool is_wide(const PanelFrame& frame)
{
    return frame.width >= scale_length(860, frame.dpi);
}

Rect panel_rect(const PanelFrame& frame)
{
    auto s = [&](std::int32_t length) { return scale_length(length, frame.dpi); };
    auto top = frame.header_height;
    // A very low window gives a panel of height 0 rather than a negative one, and
    // paint_project_panel then draws nothing.
    auto bottom = std::max(top, frame.height - s(28) - s(12));
    auto right = frame.width - s(20);
    // At 96 dpi a window 1000 wide puts the panel from 620 to 980; one 800 wide is narrow, and the
    // panel runs from 20 to 780.
    auto left = is_wide(frame) ? right - s(360) : s(20);
    return {left, top, right, bottom};
}

PanelLayout compute_panel_layout(const PanelFrame& frame, const PanelSource& source, platform::TextMeasure& measure,
                                 const UiFonts& fonts, bool right_to_left)
{
    PanelLayout layout;
    // The name stays empty, which the hit test and the focus order take for no layout.
    if (source.project == nullptr)
        return layout;
    const auto& project = *source.project;
    Pass pass{frame, source, measure, fonts, right_to_left};
    auto s = [&](std::int32_t length) { return pass.s(length); };
    layout.name = project.name;
    layout.panel = panel_rect(frame);
    const auto& panel = layout.panel;
    pass.left = panel.left + s(16);
    pass.right = panel.right - s(16);
    auto top = panel.top + s(16);
    layout.close = {pass.right - s(28), top - s(2), pass.right, top + s(26)};
    layout.title = {pass.left, top, layout.close.left - s(8), top + s(24)};
    layout.address_line = {pass.left, top + s(24), layout.close.left - s(8), top + s(44)};
    if (window::is_local_address(project.address)) {
        auto width = pass.width_of(project.address, fonts.regular13);
        // Only as wide as the text, so a click on the empty rest of the line doesn't hit the link.
        layout.link = {pass.left, top + s(24), std::min(pass.left + width, layout.address_line.right), top + s(44)};
    }
    lay_out_tabs(pass, layout);
    auto hairline = pass.hairline();
    auto strip_bottom = layout.tab_strip.bottom;
    // Set in by a hairline so that content doesn't cover the panel's border or the line under the
    // tabs.
    layout.viewport = {panel.left + hairline, strip_bottom + hairline, panel.right - hairline,
                       std::max(strip_bottom + hairline, panel.bottom - s(6))};
    auto y = layout.viewport.top + s(14) - source.scroll;
    std::int32_t end = 0;
    switch (source.current) {
    case PanelTab::general:
        end = lay_out_general(pass, layout, y);
        break;
    case PanelTab::database:
        end = lay_out_database(pass, layout, y);
        break;
    case PanelTab::log:
        // The box is fitted to the viewport and the content height is the viewport's own, so the
        // log tab has nothing to scroll.
        layout.log_box = {pass.left, y, pass.right, std::max(y, layout.viewport.bottom - s(10))};
        layout.content_height = layout.viewport.height();
        return layout;
    default:
        // The PHP tab lays itself out.
        return layout;
    }
    // Adding the scroll back gives the same height at each scroll position. With the viewport's
    // top at 100 and a scroll of 50 the content starts at 64; if it ends at 464, the height is 464
    // + 50 - 100 = 414, the 14 above it included.
    layout.content_height = end + source.scroll - layout.viewport.top;
    return layout;
}

}  // namespace zephrakon::window
