// The PHP page's layout, its items and where its edit lines sit.
#include <algorithm>

#include "platform/ui/native_window.h"
#include "window/panel/php_edits.h"
#include "window/servers/php_page.h"
#include "window/servers/save_bar.h"
#include "window/servers/server_page_system.h"
#include "window/settings/page_painting.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// A list of up to 24 rows is shown whole, and a longer one is cut to 20. The gap between the two
// numbers means that a cut hides at least five rows: 25 rows show 20 and hide 5.
constexpr std::size_t ShortList = 20;
constexpr std::size_t LongestUncut = 24;
// One more than LongestUncut, the shortest length that gets cut. Change the two together, or the
// "show fewer" link appears on a list that wouldn't shrink.
constexpr std::size_t ShowFewerFrom = 25;

// Puts the separator before a text only when something is already written, so "a" and "b" give "a;
// b" and empty texts at the start leave no stray separator.
std::string joined(const std::vector<std::string>& texts, std::string_view separator)
{
    std::string out;
    for (const auto& text : texts)
        out += (out.empty() ? "" : std::string(separator)) + text;
    return out;
}

}  // namespace

// Gives the extension rows to show now and sets hidden to the number cut off. A search covers the
// full list and ignores the cut, so hidden stays 0; a search of blanks counts as none. With 30
// rows, no search and show_all_ off, 20 come back and hidden is 10.
std::vector<PhpExtensionRow> PhpPage::visible_extension_rows(std::size_t& hidden) const
{
    hidden = 0;
    if (!card_)
        return {};
    auto rows = php_extension_rows(*card_);
    if (!trim_blanks(search_).empty()) {
        std::erase_if(rows, [&](const PhpExtensionRow& row) { return !matches_search(row.name, search_); });
        return rows;
    }
    if (!show_all_ && rows.size() > LongestUncut) {
        // The count has to be taken before the resize, which loses the full length.
        hidden = rows.size() - ShortList;
        rows.resize(ShortList);
    }
    return rows;
}

// Turns the three outcomes of suggest_name into a hint: no value means nothing to say, an empty
// string means that this PHP has no such setting, and a text is the name to suggest instead.
std::string PhpPage::hint_of(std::size_t line) const
{
    const auto& lines = ini_lines_;
    if (!card_ || line >= lines.size())
        return {};
    auto suggestion = suggest_name(card_->known_ini, lines[line].name);
    if (!suggestion)
        return {};
    auto language = host_.language();
    if (suggestion->empty())
        return ui_text_format(language, UiTextId::php_no_setting_ignored, {series_, lines[line].name});
    return ui_text_format(language, UiTextId::php_no_setting_did_you_mean, {series_, lines[line].name, *suggestion});
}

// Rebuilds the layout from the top down and returns the bottom of the content. The states without
// a card return early, yet each still calls place_lines, so that the edit boxes don't stay where
// an earlier layout put them.
std::int32_t PhpPage::arrange(const PageArea& area)
{
    // Starting from an empty layout matters: parts not laid out keep empty rectangles, and
    // paint_texts tells the "no PHP" state from loading by whether the runtimes button has one.
    layout_ = {};
    auto& h = host_;
    auto y = layout_header(area);
    auto installed = versions();
    // Until one of these sources has answered, an empty version list means "not known yet".
    // Without this test the page would claim that no PHP is installed while it's still loading.
    bool known = h.snapshot().installed_runtimes_loaded || runtime_list_.has_value();
    if (!known || (!card_ && loading_)) {
        layout_.message = {area.left, y, area.right, y + h.scale(24)};
        place_lines();
        return layout_.message.bottom + h.scale(8);
    }
    if (installed.empty()) {
        auto text = ui_text(h.language(), UiTextId::no_php_installed_yet_download);
        auto height = measure_wrapped_height(h, text, h.fonts().regular13, area.right - area.left);
        layout_.message = {area.left, y, area.right, y + height};
        y += height + h.scale(12);
        auto width = measure_width(h, ui_text(h.language(), UiTextId::go_runtimes), h.fonts().regular13);
        layout_.runtimes = {area.left, y, area.left + width + h.scale(24), y + h.scale(30)};
        place_lines();
        return layout_.runtimes.bottom + h.scale(8);
    }
    if (!card_) {
        place_lines();
        return y + h.scale(8);
    }
    if (!card_->problems.empty()) {
        auto text =
            ui_text_format(h.language(), UiTextId::some_php_settings_were_skipped, {joined(card_->problems, "; ")});
        // The 24 taken off the width is the 12 on either side that paint_texts leaves inside the
        // box, and the 14 added to the height is its 7 above and below. The numbers must change
        // together, or the text no longer fits.
        auto height = measure_wrapped_height(h, text, h.fonts().regular12, area.right - area.left - h.scale(24));
        layout_.problems = {area.left, y, area.right, y + height + h.scale(14)};
        y = layout_.problems.bottom + h.scale(12);
    }
    y = layout_extensions(area.left, area.right, y);
    y = layout_ini(area.left, area.right, y + h.scale(12));
    auto bottom = layout_footer(area.left, area.right, y + h.scale(12));
    // The edit boxes come last because they sit on the search and field rectangles worked out
    // above.
    place_lines();
    return bottom;
}

std::int32_t PhpPage::layout_header(const PageArea& area)
{
    std::vector<std::string> choices;
    for (const auto& known : versions())
        choices.push_back("PHP " + known.version);
    layout_.head =
        layout_page_head(host_, area, ui_text(host_.language(), UiTextId::defaults_every_project_shared_sites),
                         UiTextId::php_version, choices, 150);
    return layout_.head.bottom;
}

// Lays out the extensions card: heading, count and search box on one line, then the grid, then the
// note with its link. The lists rows, row_notes and row_names get one entry per row in step, as
// painting reads them by the same index. A card must be present.
std::int32_t PhpPage::layout_extensions(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto [inner_left, inner_right, inner, r] = card_inside(h, left, right, top);
    auto search = std::min(inner / 2, h.scale(200));
    layout_.search = {inner_right - search, r, inner_right, r + h.scale(30)};
    // The heading and the count both end 12 before the search box, so on a narrow card they're
    // shortened instead of running under it.
    auto stop = layout_.search.left - h.scale(12);
    auto heading = measure_width(h, ui_text(language, UiTextId::extensions), fonts.semibold14);
    layout_.extensions_heading = {inner_left, r, std::min(inner_left + heading, stop), r + h.scale(30)};
    layout_.count = {std::min(layout_.extensions_heading.right + h.scale(8), stop), r, stop, r + h.scale(30)};
    std::size_t hidden = 0;
    auto rows = visible_extension_rows(hidden);
    // A note starts after the check box and the name; its column is widened to hold it.
    std::vector<std::int32_t> needs;
    for (const auto& row : rows) {
        if (auto said = extension_note(row.name); said && (row.missing || row.name == "xdebug"))
            needs.push_back(measure_width(h, row.name, fonts.regular13) + h.scale(30) +
                            measure_width(h, ui_text(language, *said), fonts.regular12));
    }
    auto columns = fitting_grid_columns(inner, h.scale(150), h.scale(16), needs);
    auto column_width = grid_column_width(inner, h.scale(16), columns);
    auto first = r + h.scale(42);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        auto column = static_cast<std::int32_t>(at) % columns;
        auto x = inner_left + (column_width + h.scale(16)) * column;
        auto row_top = first + h.scale(28) * (static_cast<std::int32_t>(at) / columns);
        layout_.rows.push_back({x, row_top, x + column_width, row_top + h.scale(28)});
        Rect note;
        if (rows[at].missing || rows[at].name == "xdebug") {
            auto note_left = x + measure_width(h, rows[at].name, fonts.regular13) + h.scale(30);
            // When the name uses up the column, the note stays empty. It's still pushed below, so
            // that the lists keep the same length.
            if (note_left < x + column_width)
                note = {note_left, row_top, x + column_width, row_top + h.scale(28)};
        }
        layout_.row_notes.push_back(note);
        layout_.row_names.push_back(rows[at].name);
    }
    // Rounds up to whole lines: 20 rows in 3 columns give 22 / 3 = 7, and no rows give 2 / 3 = 0.
    auto lines = (static_cast<std::int32_t>(rows.size()) + columns - 1) / columns;
    auto y = first + h.scale(28) * lines + (rows.empty() ? 0 : h.scale(8));
    bool searching = !trim_blanks(search_).empty();
    std::optional<UiTextId> link;
    // Fixed extensions get no link, and neither does a search, which already ignores the cut.
    // Otherwise a cut list offers the rest, and a long list shown in full offers to shrink again.
    if (!card_->extensions_fixed && !searching) {
        if (hidden > 0)
            link = UiTextId::show_all;
        else if (show_all_ && card_->extensions.size() >= ShowFewerFrom)
            link = UiTextId::show_fewer;
    }
    auto link_width = link ? measure_width(h, ui_text(language, *link), fonts.regular12) + h.scale(4) : 0;
    if (card_->extensions_fixed)
        layout_.note_text = ui_text(language, UiTextId::php_comes_with_extensions_built);
    else if (searching && rows.empty())
        layout_.note_text = ui_text_format(language, UiTextId::no_extension_matches, {trim_blanks(search_)});
    else {
        layout_.note_text = ui_text(language, UiTextId::opcache_always_what_makes_php);
        if (hidden > 0)
            layout_.note_text += " " + ui_text_format(language, UiTextId::php_more, {std::to_string(hidden)});
    }
    // The note gives way to the link. With an inner width of 400 and a link of 60 at a scale of 1,
    // the note gets at most 336, and the link then ends exactly at the inner edge. The result can
    // go below zero on a very narrow card, hence the lower limit of 0 on the next line.
    auto note =
        std::min(measure_width(h, layout_.note_text, fonts.regular12) + h.scale(2), inner - link_width - h.scale(4));
    layout_.more_note = {inner_left, y, inner_left + std::max(note, 0), y + h.scale(18)};
    if (link) {
        layout_.more_text = *link;
        auto x = layout_.more_note.right + h.scale(4);
        layout_.more = {x, y, x + link_width, y + h.scale(18)};
    }
    layout_.extensions_card = {left, top, right, y + h.scale(32)};
    return layout_.extensions_card.bottom;
}

// Lays out the settings in a grid of one to four columns, each grid row followed by its error and
// hints. Entries in layout_.lines have the same index as in ini_lines_. The row heights differ, so
// every row starts from the bottom of the one before.
std::int32_t PhpPage::layout_ini(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto [inner_left, inner_right, inner, m] = card_inside(h, left, right, top);
    layout_.ini_head = layout_ini_card_head(h, inner_left, inner_right, m, IniTexts);
    const auto& lines = ini_lines_;
    // Finds the setting that the last save was refused for, by the name that read_result stored,
    // so that it's marked even if its position has changed.
    for (std::size_t line = 0; line < lines.size(); ++line) {
        if (!refused_.key.empty() && lines[line].name == refused_.key)
            layout_.error_line = static_cast<std::int32_t>(line);
    }
    // Adding one gap to the width makes up for the last column, which has none after it. At a
    // scale of 1, a width of 716 gives 728 / 182 = 4 columns, and 715 gives 3.
    auto columns = std::clamp((inner + h.scale(12)) / (h.scale(170) + h.scale(12)), 1, 4);
    auto column_width = (inner - h.scale(12) * (columns - 1)) / columns;
    auto reset_width = measure_width(h, ui_text(language, UiTextId::php_reset), fonts.regular12) + h.scale(2);
    layout_.lines.resize(lines.size());
    layout_.hinted.assign(lines.size(), false);
    auto t = m + h.scale(42);
    // Starts at t so that the note and the card's bottom are still defined when there are no
    // settings.
    auto b = t;
    for (std::size_t first = 0; first < lines.size(); first += static_cast<std::size_t>(columns)) {
        auto last = std::min(lines.size(), first + static_cast<std::size_t>(columns));
        b = t + h.scale(50);
        for (auto k = first; k < last; ++k) {
            auto x = inner_left + (column_width + h.scale(12)) * static_cast<std::int32_t>(k - first);
            auto& rects = layout_.lines[k];
            // Only a changed setting gets a reset link, and its label is shortened to make room.
            // For the others the rectangle stays empty, which keeps paint_ini_texts from drawing
            // the link.
            if (edited_flag(*card_, edits_, lines[k].name)) {
                rects.reset = {x + column_width - reset_width, t, x + column_width, t + h.scale(18)};
                rects.label = {x, t, x + column_width - reset_width - h.scale(6), t + h.scale(16)};
            } else {
                rects.label = {x, t, x + column_width, t + h.scale(16)};
            }
            rects.field = {x, t + h.scale(20), x + column_width, t + h.scale(50)};
            // The error text stands below its field but runs on to the card's right edge. It moves
            // the row's bottom from 50 to 68 below t.
            if (static_cast<std::int32_t>(k) == layout_.error_line) {
                layout_.error = {x, t + h.scale(52), inner_right, t + h.scale(70)};
                b = t + h.scale(68);
            }
        }
        // Hints need a second pass: the row's bottom is settled only once every field in it has
        // been checked for the error. They then stack at full width, a hint of one line taking 18
        // plus a gap of 2.
        for (auto k = first; k < last; ++k) {
            auto hint = hint_of(k);
            if (hint.empty())
                continue;
            auto height = std::max(h.scale(18), measure_wrapped_height(h, hint, fonts.regular12, inner));
            layout_.hints.push_back({{inner_left, b + h.scale(2), inner_right, b + h.scale(2) + height}, hint});
            b += height + h.scale(2);
            layout_.hinted[k] = true;
        }
        t = b + h.scale(12);
    }
    layout_.custom_note = {inner_left, b + h.scale(10), inner_right, b + h.scale(28)};
    layout_.ini_card = {left, top, right, b + h.scale(42)};
    return layout_.ini_card.bottom;
}

// Picks the top of the save bar once its height is known: just below the content, or lower to
// reach the window's bottom. At a scale of 1, a client height of 600 and a bar of 50 give 534 if
// the content ends above that; content reaching 700 gives 700. Without a native window the height
// is 0 and the content decides.
std::int32_t PhpPage::layout_footer(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    // A short page keeps the footer near the window's bottom edge.
    auto client_height = h.native() != nullptr ? h.native()->client_height() : 0;
    auto bar = layout_save_bar(h, left, right, php_apply_note(*card_, h.language()), [&](std::int32_t height) {
        return std::max(top, client_height - height - h.scale(16));
    });
    layout_.footer = bar;
    return bar.bottom;
}

// Moves the edit boxes onto their rectangles. The first entry of lines_ is the search box;
// line_box_ gives each setting's position in lines_, or a negative number if it has no box.
// Nothing happens before the boxes exist.
void PhpPage::place_lines()
{
    if (lines_.empty())
        return;
    place_server_edit_line(host_, *lines_.front(), layout_.search, card_.has_value() && !layout_.search.empty());
    for (std::size_t line = 0; line < line_box_.size(); ++line) {
        if (line_box_[line] < 0)
            continue;
        // After an early return from arrange, layout_.lines is empty while line_box_ may not be,
        // so the size is tested and such a box gets an empty rectangle.
        auto rect = line < layout_.lines.size() ? layout_.lines[line].field : Rect{};
        place_server_edit_line(host_, *lines_[static_cast<std::size_t>(line_box_[line])], rect,
                               card_.has_value() && !rect.empty());
    }
}

// Turns the finished layout into items and cards. The row or line position given here is what
// command and item_element later use to find the extension or setting, so it must match the
// layout's order.
void PhpPage::place_items()
{
    place_shown(item_kind::php_version, layout_.head.version);
    place_shown(item_kind::php_runtimes, layout_.runtimes);
    if (!card_)
        return;
    place_shown(item_kind::php_find, layout_.search);
    // Fixed extensions are painted but get no items, in line with toggle_row, which refuses them.
    if (!card_->extensions_fixed) {
        for (std::size_t row = 0; row < layout_.rows.size(); ++row)
            place_shown(item_kind::php_extension, layout_.rows[row], static_cast<std::int32_t>(row));
    }
    place_shown(item_kind::php_more, layout_.more);
    place_shown(item_kind::php_final_ini, layout_.ini_head.final_ini);
    place_shown(item_kind::php_edit_ini, layout_.ini_head.edit_ini);
    for (std::size_t line = 0; line < layout_.lines.size(); ++line) {
        place_shown(item_kind::php_field, layout_.lines[line].field, static_cast<std::int32_t>(line));
        place_shown(item_kind::php_reset, layout_.lines[line].reset, static_cast<std::int32_t>(line));
    }
    place_shown(item_kind::php_discard, layout_.footer.discard);
    place_shown(item_kind::php_save, layout_.footer.save);
    place_card("extensions", layout_.extensions_card);
    place_card("ini", layout_.ini_card);
}

}  // namespace zephrakon::window
