/*
 * Computes the main window's rectangles from a MainMetrics by plain arithmetic, deriving many
 * edges from a neighbour's. The header's controls are placed from the right: settings button,
 * new-project button, search box. The list gets what the header, panel, status strip and notice
 * room leave, and layout_rows splits its view into rows and their parts. Painting and hit tests
 * agree only while they use the same metrics and scroll.
 */
#include "window/main/main_layout.h"

#include <algorithm>

#include "window/projects/project_rules.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"

namespace zephrakon::window {

std::int32_t MainMetrics::s(std::int32_t length) const
{
    return scale_length(length, dpi);
}

Rect settings_button_rect(const MainMetrics& m)
{
    return {m.width - m.s(20) - m.s(32), m.s(12), m.width - m.s(20), m.s(44)};
}

Rect new_button_rect(const MainMetrics& m)
{
    auto settings = settings_button_rect(m);
    // new_label_width is used without scaling, so it must already be in pixels.
    return {settings.left - m.new_label_width - m.s(12), settings.top, settings.left - m.s(12), settings.bottom};
}

Rect search_box_rect(const MainMetrics& m)
{
    auto button = new_button_rect(m);
    auto right = button.left - m.s(12);
    // The box is 240 wide, but its left edge stops at 170: with right at 304 it runs from 170 to
    // 304. When right itself is below 170, the box shrinks to zero width instead of turning inside
    // out.
    auto left = std::min(right, std::max(m.s(170), right - m.s(240)));
    return {left, button.top, right, button.bottom};
}

std::int32_t header_height(const MainMetrics& m)
{
    return m.update_bar ? m.s(56) + m.s(76) + m.s(12) : m.s(56);
}

Rect list_rect(const MainMetrics& m)
{
    auto top = header_height(m);
    // Beside a panel the list ends 12 before it; a narrow window's panel covers it.
    auto right = m.panel_left > 0 ? std::max(m.s(20), m.panel_left - m.s(12)) : m.width - m.s(20);
    // The 28 is the status strip's height and must match status_strip_rect. The max keeps a very
    // low window from giving a negative height.
    return {m.s(20), top, right, std::max(top, m.height - m.s(28) - m.s(12) - m.notice_room)};
}

Rect list_view_rect(const MainMetrics& m)
{
    auto inset = std::max(1, m.s(1));
    auto list = list_rect(m);
    auto bottom = list.bottom - inset - (m.shared_card ? m.s(60) : 0);
    return {list.left + inset, list.top + inset, list.right - inset, std::max(list.top + inset, bottom)};
}

Rect status_strip_rect(const MainMetrics& m)
{
    return {0, m.height - m.s(28), m.width, m.height};
}

Rect first_run_banner_rect(const MainMetrics& m)
{
    return {m.s(20), m.s(8), m.width - m.s(20), m.s(8) + m.s(32)};
}

std::int32_t row_height(const MainMetrics& m)
{
    return m.s(60);
}

Rect window_pixels(const MainMetrics& m, const Rect& rect, bool right_to_left)
{
    if (!right_to_left)
        return rect;
    // Left and right trade places so that left stays the smaller: in a 1000-wide window, 20 to 120
    // becomes 880 to 980.
    return {m.width - rect.right, rect.top, m.width - rect.left, rect.bottom};
}

std::int32_t largest_list_scroll(const MainMetrics& m, std::size_t rows)
{
    // Ten 60-high rows in a 450-high view can scroll by 150; a list that fits gives 0.
    return std::max(0, static_cast<std::int32_t>(rows) * row_height(m) - list_view_rect(m).height());
}

std::vector<RowLayout> layout_rows(const MainMetrics& m, const std::vector<window::ProjectInfo>& projects,
                                   const std::vector<std::size_t>& visible, const std::vector<RowBadge>& badges,
                                   std::int32_t scroll, platform::TextMeasure& measure, const UiFonts& fonts,
                                   bool right_to_left)
{
    std::vector<RowLayout> rows;
    auto view = list_view_rect(m);
    auto height = row_height(m);
    // Projects outside the view get a row as well, so a row's position here is its position in
    // `visible`.
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const auto& project = projects[visible[i]];
        RowLayout row;
        row.project = visible[i];
        row.name = project.name;
        auto top = view.top + height * static_cast<std::int32_t>(i) - scroll;
        auto middle = top + height / 2;
        row.row = {view.left, top, view.right, top + height};
        row.switch_rect = {view.left + m.s(16), middle - m.s(10), view.left + m.s(56), middle + m.s(10)};
        if (i < badges.size()) {
            row.badge_text = badges[i].text;
            row.badge_kind = badges[i].kind;
        }
        auto badge_width = text_width(measure, row.badge_text, fonts.semibold12, right_to_left) + m.s(20);
        row.badge = {view.right - m.s(16) - badge_width, middle - m.s(11), view.right - m.s(16), middle + m.s(11)};
        auto name_left = view.left + m.s(72);
        std::vector<std::int32_t> widths;
        for (const auto& chip : project.chips)
            widths.push_back(text_width(measure, chip, fonts.regular12, false) + m.s(16));
        auto chips_width = [&] {
            std::int32_t total = 0;
            for (auto width : widths)
                total += width + m.s(16);
            return total;
        };
        // Chips are dropped from the end until the name has 140 units. With the badge at 600, the
        // name at 100 and chips of 150, 120 and 90, 76 is left; dropping the last one leaves 182.
        while (!widths.empty() && row.badge.left - m.s(16) - chips_width() - name_left < m.s(140))
            widths.pop_back();
        auto right = row.badge.left - m.s(16);
        // Places chips from the badge leftwards. Inserting at the front restores their order, so
        // chips and chip_texts keep matching indices.
        for (std::size_t c = widths.size(); c-- > 0;) {
            Rect chip{right - widths[c], middle - m.s(10), right, middle + m.s(10)};
            row.chips.insert(row.chips.begin(), chip);
            row.chip_texts.insert(row.chip_texts.begin(), project.chips[c]);
            right = chip.left - m.s(16);
        }
        auto name_right = (row.chips.empty() ? row.badge.left : row.chips.front().left) - m.s(16);
        row.name_rect = {name_left, middle - m.s(19), name_right, middle + m.s(1)};
        row.second_line = {name_left, middle + m.s(1), name_right, middle + m.s(19)};
        if (window::is_local_address(project.address)) {
            auto width = text_width(measure, project.address, fonts.regular12, false);
            // Only the text's own width counts as the address, so a click to the right of it hits
            // the plain row.
            row.address = {name_left, row.second_line.top, std::min(name_right, name_left + width),
                           row.second_line.bottom};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zephrakon::window
