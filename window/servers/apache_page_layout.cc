// The Apache page's layout and items: a header with the version button, then, once Apache is
// installed, the notice boxes, the Modules card with its grid, the httpd.conf card and the footer.
#include <algorithm>

#include "core/encodings/ascii_text.h"
#include "platform/ui/native_window.h"
#include "window/firstrun/download_rows.h"
#include "window/servers/apache_page.h"
#include "window/servers/save_bar.h"
#include "window/servers/server_page_system.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// The search text, trimmed of blanks, is in the name, ignoring the case of A to Z.
bool matches(const std::string& name, std::string_view search)
{
    // " ssl " is searched as "ssl": first is 1, last is 3, and three characters are taken. Text
    // made only of blanks finds no first character and matches every name.
    auto first = search.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return true;
    auto last = search.find_last_not_of(" \t");
    return core::ascii_lower(name).find(core::ascii_lower(search.substr(first, last - first + 1))) != std::string::npos;
}

}  // namespace

// A search looks through all modules and its result is never shortened, so `hidden` stays 0 and a
// match can't be missed behind the link. `hidden` is set before the first return, so the caller
// gets a valid number without a card too.
std::vector<ApacheModuleRow> ApachePage::visible_modules(std::size_t& hidden) const
{
    hidden = 0;
    if (!card_)
        return {};
    auto rows = apache_module_rows(*card_);
    if (!search_.empty()) {
        std::erase_if(rows, [this](const auto& row) { return !matches(row.name, search_); });
        return rows;
    }
    // Two limits, so the link never stands for just one or two modules: 28 rows are listed whole,
    // while 29 are cut to 24 with 5 hidden.
    constexpr std::size_t LongList = 28;
    constexpr std::size_t ShortList = 24;
    if (!show_all_ && rows.size() > LongList) {
        hidden = rows.size() - ShortList;
        rows.resize(ShortList);
    }
    return rows;
}

std::optional<UiTextId> ApachePage::link_text(std::size_t hidden) const
{
    // 29 with >= here is the same border as 28 with > in visible_modules. They have to change
    // together, or the open list would offer to shrink when it can't, or fail to when it can.
    constexpr std::size_t LongList = 29;
    if (!search_.empty())
        return std::nullopt;
    if (hidden > 0)
        return UiTextId::show_all;
    if (show_all_ && card_ && card_->modules.size() >= LongList)
        return UiTextId::show_fewer;
    return std::nullopt;
}

// The "no match" text replaces the usual explanation only when a search left nothing. The count of
// hidden modules is added after it, so 29 modules in the short list end with a mention of 5.
std::string ApachePage::footnote_text(std::size_t shown, std::size_t hidden) const
{
    auto language = host_.language();
    auto text = !search_.empty() && shown == 0
        ? ui_text_format(language, UiTextId::no_module_matches, {search_})
        : std::string(ui_text(language, UiTextId::ticked_grey_zephrakons_own_config));
    if (hidden > 0)
        text += " " + ui_text_format(language, UiTextId::php_more, {std::to_string(hidden)});
    return text;
}

// Works from top to bottom: each part gets the y where it may start and returns where the next one
// may. The result is the bottom of the page's content.
std::int32_t ApachePage::arrange(const PageArea& area)
{
    // The reset is needed at every pass. layout_grid appends to its lists, which would otherwise
    // grow and shift the cell numbers, and parts not laid out this time must be left with empty
    // rectangles.
    layout_ = {};
    auto& h = host_;
    auto y = layout_header(area);
    // Three states: no card gives a single message line, a card without versions gives the message
    // and the button to the runtimes, and anything else gets the full page.
    if (!card_) {
        layout_.message = {area.left, y, area.right, y + h.scale(24)};
    } else if (card_->versions.empty()) {
        auto text = ui_text(h.language(), UiTextId::apache_isnt_installed_download_runtimes);
        auto height = measure_wrapped_height(h, text, h.fonts().regular13, area.right - area.left);
        layout_.message = {area.left, y, area.right, y + height};
        auto width = measure_width(h, ui_text(h.language(), UiTextId::go_runtimes), h.fonts().regular13) + h.scale(24);
        layout_.runtimes = {area.left, y + height + h.scale(12), area.left + width, y + height + h.scale(42)};
    }
    if (!card_ || card_->versions.empty()) {
        // The search box has no place in these two states, so it is put away explicitly instead of
        // staying where the last full layout left it.
        if (search_box_)
            search_box_->place({}, 0, 0, false);
        auto bottom = std::max(layout_.message.bottom, layout_.runtimes.bottom);
        return bottom;
    }
    y = layout_notices(area.left, area.right, y);
    y = layout_modules(area.left, area.right, y) + h.scale(12);
    y = layout_conf(area.left, area.right, y) + h.scale(12);
    // Has to follow layout_modules, which works out the rectangle used here.
    if (search_box_)
        place_server_edit_line(h, *search_box_, layout_.search, !layout_.search.empty());
    return layout_footer(area.left, area.right, y);
}

// The labels come in the order of the version menu, newest installed first. Without a card or an
// installed version the list stays empty.
std::int32_t ApachePage::layout_header(const PageArea& area)
{
    auto language = host_.language();
    std::vector<std::string> choices;
    if (card_ && !card_->versions.empty()) {
        choices.push_back(apache_version_label(*card_, std::nullopt, language));
        for (const auto& version : card_->versions)
            choices.push_back("Apache " + version);
    }
    layout_.head = layout_page_head(host_, area, ui_text(language, UiTextId::shared_apache_serves_projects_using),
                                    UiTextId::apache_version, choices, 150);
    return layout_.head.bottom;
}

// Needs a card. `box` moves `top` itself, so the second notice lands under the first, and one that
// isn't needed takes no room.
std::int32_t ApachePage::layout_notices(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    auto language = h.language();
    auto box = [&](window::Rect& rect, UiTextId id, const std::string& filling) {
        auto text = ui_text_format(language, id, {h.ltr_text(filling)});
        // The text is measured 24 narrower than the box, matching an inset of 12 on each side; the
        // height gets 14 more than the text.
        auto height = measure_wrapped_height(h, text, h.fonts().regular12, right - left - h.scale(24));
        rect = {left, top, right, top + height + h.scale(14)};
        top = rect.bottom + h.scale(12);
    };
    if (!card_->refused.empty())
        box(layout_.refused, UiTextId::apache_refused_these_settings_keeps, card_->refused);
    if (!card_->problems.empty())
        box(layout_.problems, UiTextId::some_apache_settings_were_skipped, join_with(card_->problems, "; "));
    return top;
}

// Needs a card with versions. The heading line is filled from the right: the search box first,
// then the heading and the count in what is left.
std::int32_t ApachePage::layout_modules(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto [inner_left, inner_right, inner, y] = card_inside(h, left, right, top);
    // Half the inner width, but at most 200: at scale 1 an inner width of 300 gives a box of 150,
    // and 600 gives 200.
    layout_.search = {inner_right - std::min(inner / 2, h.scale(200)), y, inner_right, y + h.scale(30)};
    auto limit = layout_.search.left - h.scale(12);
    auto heading = measure_width(h, ui_text(h.language(), UiTextId::modules), fonts.semibold14);
    // A long heading is cut 12 before the search box. The count then starts at that same limit and
    // has no width, so neither runs under the box.
    layout_.modules_heading = {inner_left, y, std::min(inner_left + heading, limit), y + h.scale(30)};
    layout_.count = {std::min(layout_.modules_heading.right + h.scale(8), limit), y, limit, y + h.scale(30)};
    std::size_t shown = 0;
    std::size_t hidden = 0;
    auto grid_bottom = layout_grid(inner_left, inner_right, y + h.scale(42), shown, hidden);
    auto note = footnote_text(shown, hidden);
    auto note_height = std::max(h.scale(18), measure_wrapped_height(h, note, fonts.regular12, inner));
    layout_.footnote = {inner_left, grid_bottom, inner_right, grid_bottom + note_height};
    auto bottom = layout_.footnote.bottom + h.scale(14);
    // The link takes the strip from 2 to 20 below the footnote, so the card ends 34 below the
    // footnote with a link and 14 below without one.
    if (auto link = link_text(hidden)) {
        auto width = measure_width(h, ui_text(h.language(), *link), fonts.regular12) + h.scale(4);
        layout_.link = {inner_left, layout_.footnote.bottom + h.scale(2), inner_left + width,
                        layout_.footnote.bottom + h.scale(20)};
        bottom = layout_.footnote.bottom + h.scale(20) + h.scale(14);
    }
    layout_.modules_card = {left, top, right, bottom};
    return bottom;
}

// Needs a card. Fills cells, cell_names, tags and tag_texts in step, one entry per row in each,
// because the position in them is the cell number that items carry and cell_module looks up.
std::int32_t ApachePage::layout_grid(std::int32_t left, std::int32_t right, std::int32_t top, std::size_t& shown,
                                     std::size_t& hidden)
{
    auto& h = host_;
    auto rows = visible_modules(hidden);
    shown = rows.size();
    auto inner = right - left;
    auto gap = h.scale(16);
    // A tag starts after the check box, the name and a gap; its column is widened to hold it.
    std::vector<std::string> tags;
    std::vector<std::int32_t> tag_offsets;
    std::vector<std::int32_t> needs;
    for (const auto& row : rows) {
        tags.push_back(apache_module_tag(*card_, edits_, row, h.language()));
        // The offset is the name's width plus 16, 8, 6 and 2: at scale 1 a name 60 wide has its
        // tag start 92 from the cell's left edge.
        tag_offsets.push_back(measure_width(h, row.name, h.fonts().regular13) + h.scale(16) + h.scale(8) + h.scale(6) +
                              h.scale(2));
        // Only rows with a tag ask for width, so a wide name without one doesn't cost the grid a
        // column.
        if (!tags.back().empty())
            needs.push_back(tag_offsets.back() + measure_width(h, tags.back(), h.fonts().regular12));
    }
    // The column count divides below, so it must be at least 1.
    auto columns = fitting_grid_columns(inner, h.scale(170), gap, needs);
    auto column_width = grid_column_width(inner, gap, columns);
    auto row_height = h.scale(28);
    for (std::size_t at = 0; at < rows.size(); ++at) {
        // Rows are filled from left to right: with 3 columns, position 4 lands in column 1 of row
        // 1, both counted from 0.
        auto column = static_cast<std::int32_t>(at) % columns;
        auto x = left + column * (column_width + gap);
        auto y = top + row_height * (static_cast<std::int32_t>(at) / columns);
        window::Rect cell{x, y, x + column_width, y + row_height};
        auto tag = std::move(tags[at]);
        window::Rect tag_rect;
        if (!tag.empty()) {
            // A tag that would start at or past the cell's right edge keeps an empty rectangle. It
            // is still added to the lists below, as leaving it out would shift the tags of all
            // later cells.
            auto tag_left = x + tag_offsets[at];
            if (tag_left < cell.right)
                tag_rect = {tag_left, y, cell.right, y + row_height};
        }
        layout_.cells.push_back(cell);
        layout_.cell_names.push_back(rows[at].name);
        layout_.tags.push_back(tag_rect);
        layout_.tag_texts.push_back(std::move(tag));
    }
    // Rounds up: 7 modules in 3 columns make (7 + 2) / 3 = 3 rows. With no modules the result is 0
    // rows and the gap of 8 goes too, so the footnote starts right at `top`.
    auto grid_rows = (static_cast<std::int32_t>(rows.size()) + columns - 1) / columns;
    return top + row_height * grid_rows + (grid_rows > 0 ? h.scale(8) : 0);
}

// Needs a card. The two buttons are placed from the right edge inwards, and the heading and its
// explanation share what remains to their left.
std::int32_t ApachePage::layout_conf(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto [inner_left, inner_right, inner, y] = card_inside(h, left, right, top);
    auto add = measure_width(h, ui_text(language, UiTextId::add_your_own_httpd_conf), fonts.regular13) + h.scale(24);
    auto show = measure_width(h, ui_text(language, UiTextId::show_final_httpd_conf), fonts.regular13) + h.scale(24);
    // In a card narrower than the button, the left edge stops at the card's inner edge and the
    // button gets smaller instead of sticking out.
    layout_.add_own = {std::max(inner_left, inner_right - add), y, inner_right, y + h.scale(30)};
    layout_.show_final = {std::max(inner_left, layout_.add_own.left - show - h.scale(8)), y,
                          layout_.add_own.left - h.scale(8), y + h.scale(30)};
    auto limit = layout_.show_final.left - h.scale(12);
    auto heading = measure_width(h, ApacheConfName, fonts.semibold14);
    layout_.conf_heading = {inner_left, y, std::min(inner_left + heading, limit), y + h.scale(30)};
    layout_.conf_subtitle = {std::min(layout_.conf_heading.right + h.scale(8), limit), y, limit, y + h.scale(30)};
    y += h.scale(42);
    // An explanation too wide for the heading's line goes under it, wrapped at the card's width.
    auto subtitle = ui_text(language, UiTextId::your_own_lines_go_at);
    if (measure_width(h, subtitle, fonts.regular12) > layout_.conf_subtitle.width()) {
        // y is already 42 below the line's top, so going back 8 starts the text 4 under the
        // heading, which is 30 high. y is then set again from the wrapped text's bottom, so what
        // follows moves down with it.
        auto under = y - h.scale(8);
        layout_.conf_subtitle = {inner_left, under, inner_right,
                                 under + measure_wrapped_height(h, subtitle, fonts.regular12, inner)};
        y = layout_.conf_subtitle.bottom + h.scale(12);
    }
    // Takes up room only when there is something to report; otherwise the note moves up into its
    // place.
    if (!card_->custom_problems.empty()) {
        auto text = ui_text_format(language, UiTextId::some_lines_custom_conf_left,
                                   {h.ltr_text(join_with(card_->custom_problems, "; "))});
        auto height = measure_wrapped_height(h, text, fonts.regular12, inner);
        layout_.custom_problems = {inner_left, y, inner_right, y + height};
        y += height + h.scale(8);
    }
    auto note = ui_text(language, UiTextId::lines_would_change_where_apache);
    layout_.note = {inner_left, y, inner_right,
                    y + std::max(h.scale(18), measure_wrapped_height(h, note, fonts.regular12, inner))};
    layout_.conf_card = {left, top, right, layout_.note.bottom + h.scale(14)};
    return layout_.conf_card.bottom;
}

// Needs a card, whose settings decide the note beside the button. Without a native window the
// client height counts as 0, and the bar simply follows the content.
std::int32_t ApachePage::layout_footer(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    auto scroll = h.scroll_position();
    auto client = h.native() != nullptr ? h.native()->client_height() : 0;
    // Compares both places in unscrolled coordinates, then shifts back. With a client height of
    // 800 and a bar of 60, the lowest place is 724: content ending at 500 leaves the bar at 724,
    // while content ending at 900 and scrolled by 300 puts it at 600, right after the content.
    auto bar = layout_save_bar(h, left, right, apache_apply_note(*card_, h.language()), [&](std::int32_t height) {
        return std::max(top + scroll, client - height - h.scale(16)) - scroll;
    });
    layout_.footer = bar;
    // The frame adds its own 8 below the page's bottom.
    return bar.bottom - h.scale(8);
}

// Turns the rectangles of the last arrange() into items, so it must run after it. The cell number
// given to each module item is what command() and item_element() later turn back into a name.
void ApachePage::place_items()
{
    place_shown(item_kind::apache_version, layout_.head.version);
    place_shown(item_kind::apache_runtimes, layout_.runtimes);
    if (!card_)
        return;
    place_shown(item_kind::apache_find, layout_.search);
    for (std::size_t cell = 0; cell < layout_.cells.size(); ++cell)
        place_shown(item_kind::apache_module, layout_.cells[cell], static_cast<std::int32_t>(cell));
    place_shown(item_kind::apache_more, layout_.link);
    place_shown(item_kind::apache_final_conf, layout_.show_final);
    place_shown(item_kind::apache_edit_conf, layout_.add_own);
    place_shown(item_kind::apache_discard, layout_.footer.discard);
    place_shown(item_kind::apache_save, layout_.footer.save);
    // The two cards have rectangles only when a version is installed, as arrange() returns early
    // otherwise.
    if (!card_->versions.empty()) {
        place_card("modules", layout_.modules_card);
        place_card("conf", layout_.conf_card);
    }
}

}  // namespace zephrakon::window
