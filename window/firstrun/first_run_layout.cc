#include "window/firstrun/first_run_layout.h"

#include <algorithm>

#include "window/shell/dpi_scale.h"
#include "window/shell/text_width.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

// One layout's inputs and its running top.
struct Builder {
    const FirstRunPage& page;
    const std::vector<DownloadRow>& rows;
    const FirstRunFrame& frame;
    const UiFonts& fonts;
    platform::TextMeasure& measure;
    UiLanguage language;
    FirstRunLayout layout;
    std::int32_t margin = 0;
    std::int32_t right = 0;
    std::int32_t width = 0;
    std::int32_t y = 0;

    [[nodiscard]] std::int32_t s(std::int32_t length) const { return scale_length(length, frame.dpi); }
    [[nodiscard]] std::int32_t line(std::string_view text, const Font& font)
    {
        return text_width(measure, text, font, is_rtl(language));
    }
    [[nodiscard]] std::int32_t wrapped(std::string_view text, const Font& font, std::int32_t at)
    {
        if (text.empty() || at <= 0)
            return 0;
        auto reading = is_rtl(language) ? platform::TextReading::right_to_left : platform::TextReading::left_to_right;
        return measure.wrapped_height(text, font, at, reading);
    }
    [[nodiscard]] std::string text(UiTextId id) const { return std::string(ui_text(language, id)); }
    [[nodiscard]] std::int32_t button_width(UiTextId id, bool semibold)
    {
        return line(text(id), semibold ? fonts.semibold13 : fonts.regular13) + s(32);
    }
};

Rect around(std::int32_t left, std::int32_t right, std::int32_t centre, std::int32_t height)
{
    return {left, centre - height / 2, right, centre + height / 2};
}

void place_rail(Builder& b)
{
    const FirstRunState& state = b.page.state();
    std::int32_t top = b.frame.banner_bottom >= 1 ? b.frame.banner_bottom + b.s(12) : b.s(20);
    b.layout.rail = {b.margin, top, b.right, top + b.s(20)};
    std::int32_t x = b.margin;
    for (int step = 0; step < 3 && x < b.layout.rail.right; ++step) {
        std::string label = first_run_rail_label(step, state.step, b.language);
        std::int32_t w = b.line(label, step == state.step ? b.fonts.semibold13 : b.fonts.regular13) + b.s(4);
        b.layout.rail_tabs.push_back({x, top, std::min(x + w, b.layout.rail.right), b.layout.rail.bottom});
        x += b.s(28) + w;
    }
}

void place_footer(Builder& b)
{
    const FirstRunState& state = b.page.state();
    FirstRunLayout& l = b.layout;
    FirstRunFooter f = first_run_footer(state.step, state.list_state, state.downloads_started);
    l.primary_text = f.primary ? f.primary_text : UiTextId::next;
    l.primary_semibold = f.primary_semibold;
    std::int32_t gap = b.s(8);
    // On the Ready step the primary button finishes the setup already: no second way out.
    std::int32_t skip = state.step >= 2 ? 0 : b.button_width(UiTextId::skip_setup, false);
    std::int32_t back = f.back ? b.button_width(UiTextId::back, false) : 0;
    std::int32_t without = f.without_download ? b.button_width(UiTextId::continue_without_downloading, false) : 0;
    std::int32_t primary = f.primary ? b.button_width(l.primary_text, l.primary_semibold) : 0;
    std::int32_t total = primary + (back > 0 ? back + gap : 0) + (without > 0 ? without + gap : 0) + skip + b.s(16);
    bool two_rows = total > b.width;
    std::int32_t height = b.s(64) + (two_rows ? b.s(32) + b.s(8) : 0);
    l.footer = {0, std::max(l.rail.bottom, b.frame.height - height), b.frame.width, b.frame.height};
    std::int32_t view_top = l.rail.bottom + (state.step == 0 ? b.s(20) : b.s(14));
    l.view = {0, std::min(l.footer.top, view_top), b.frame.width, l.footer.top};
    std::int32_t fh = l.footer.height();
    std::int32_t y1 = two_rows ? l.footer.top + b.s(4) + fh / 4 : l.footer.top + fh / 2;
    std::int32_t y2 = two_rows ? l.footer.bottom - (fh / 2) / 2 - b.s(4) : y1;
    std::int32_t button = b.s(32);
    std::int32_t x = b.right;
    if (primary > 0) {
        l.primary = around(x - primary, x, y1, button);
        x -= primary + gap;
    }
    if (without > 0) {
        l.without = around(x - without, x, y1, button);
        x -= without + gap;
    }
    if (two_rows)
        x = b.right;
    if (back > 0) {
        l.back = around(x - back, x, y2, button);
        x -= back + gap;
    }
    if (skip > 0)
        l.skip = around(b.margin, b.margin + std::min(std::max(0, x - b.margin), skip), y2, button);
    std::int32_t from = (skip > 0 ? l.skip.right : b.margin - b.s(16)) + b.s(16);
    std::int32_t to = x - gap;
    if (f.note && to - from >= b.s(60)) {
        l.footer_note = two_rows ? Rect{from, y2 - (fh / 2) / 2, to, y2 + (fh / 2) / 2}
                                 : Rect{from, l.footer.top, to, l.footer.bottom};
        std::string note = b.page.footer_note();
        if (b.line(note, b.fonts.regular13) > l.footer_note.width()) {
            std::int32_t h = b.wrapped(note, b.fonts.regular13, l.footer_note.width());
            Rect& r = l.footer_note;
            r = {r.left, std::max(r.top + b.s(4), (r.top + r.bottom - h) / 2), r.right, r.bottom - b.s(4)};
            l.footer_note_wraps = true;
        }
    }
}

void place_title(Builder& b, std::string_view intro, std::int32_t intro_width)
{
    b.layout.title = {b.margin, b.y, b.right, b.y + b.s(34)};
    b.y += b.s(34) + b.s(6);
    std::int32_t h = b.wrapped(intro, b.fonts.regular13, intro_width);
    b.layout.intro = {b.margin, b.y, b.margin + std::max(0, intro_width), b.y + h};
    b.y += h;
}

void place_rows(Builder& b, std::size_t count, std::int32_t row_height, std::int32_t right)
{
    b.layout.rows_area = {b.margin, b.y, right, b.y + static_cast<std::int32_t>(count) * row_height};
    for (std::size_t index = 0; index < count; ++index) {
        std::int32_t top = b.y + static_cast<std::int32_t>(index) * row_height;
        b.layout.rows.push_back({b.margin, top, right, top + row_height});
    }
}

void place_language(Builder& b)
{
    place_title(b, b.text(UiTextId::php_node_js_python_mariadb), std::min(b.s(620), b.width));
    b.y += b.s(20);
    b.layout.language_label = {b.margin, b.y, b.right, b.y + b.s(20)};
    b.y += b.s(20) + b.s(8);
    std::int32_t list = std::min(b.s(460), b.width);
    place_rows(b, 4, b.s(48), b.margin + list);
    b.y = b.layout.rows_area.bottom + b.s(8);
    std::int32_t h = b.wrapped(b.text(UiTextId::page_changes_at_once_later), b.fonts.regular12, list);
    b.layout.language_note = {b.margin, b.y, b.margin + list, b.y + h};
    b.y += h;
}

void place_downloads(Builder& b)
{
    const FirstRunState& state = b.page.state();
    place_title(b, first_run_progress_text(b.rows, b.language), b.width);
    b.y += b.s(14);
    place_rows(b, b.rows.size(), b.s(40), b.right);
    for (std::size_t index = 0; index < b.rows.size(); ++index) {
        const DownloadRow& row = b.rows[index];
        Rect cancel;
        if (row.state == DownloadRow::State::downloading && row.job != 0) {
            std::int32_t w = b.line(b.text(UiTextId::wizard_cancel), b.fonts.regular13) + b.s(20);
            std::int32_t cy = b.layout.rows[index].top + b.s(40) / 2;
            cancel = around(b.right - w - b.s(16), b.right - b.s(16), cy, b.s(28));
        }
        b.layout.cancels.push_back(cancel);
    }
    b.y = b.layout.rows_area.bottom + b.s(14);
    if (state.ca_state == CaStepState::none)
        return;
    std::string trust = ca_trust_text(state.ca_state, state.ca_error, state.ca_browsers, b.language);
    std::int32_t h = b.wrapped(trust, b.fonts.regular13, b.width - b.s(54));
    b.layout.https_box = {b.margin, b.y, b.right, b.y + std::max(b.s(20), h) + b.s(20)};
    // No note under the box while the authority is added: nothing asks the user, so there is no
    // answer to explain.
    b.y = b.layout.https_box.bottom;
}

void place_choices(Builder& b)
{
    const FirstRunState& state = b.page.state();
    place_title(b, b.text(UiTextId::each_file_checked_before_used), b.width);
    b.y += b.s(14);
    if (state.list_state == RuntimeListState::not_asked || state.list_state == RuntimeListState::loading) {
        b.layout.status_line = {b.margin, b.y, b.right, b.y + b.s(20)};
        b.y += b.s(20);
    } else if (state.list_state == RuntimeListState::shown) {
        place_rows(b, state.choices.size(), b.s(40), b.right);
        b.y = b.layout.rows_area.bottom + b.s(14);
        std::int32_t h =
            b.wrapped(b.text(UiTextId::certificate_added_while_downloading), b.fonts.regular12, b.width - b.s(54));
        b.layout.https_box = {b.margin, b.y, b.right, b.y + h + b.s(20)};
        b.y = b.layout.https_box.bottom;
    } else {
        std::int32_t h = b.wrapped(runtime_list_error_text(state.list_error, b.language), b.fonts.regular13, b.width);
        b.layout.status_line = {b.margin, b.y, b.right, b.y + h};
        b.y += h + b.s(12);
        b.layout.retry = {b.margin, b.y, b.margin + b.line(b.text(UiTextId::try_again), b.fonts.regular13) + b.s(32),
                          b.y + b.s(32)};
        b.y += b.s(32);
    }
}

std::int32_t card_height(Builder& b, UiTextId body, std::int32_t card_width)
{
    return std::max(b.s(108),
                    b.s(18) + b.s(6) + b.s(22) + b.s(18) +
                        b.wrapped(b.text(body), b.fonts.regular13, card_width - b.s(40)));
}

void place_ready(Builder& b)
{
    const FirstRunState& state = b.page.state();
    place_title(b, {}, 0);
    b.y += b.s(10);
    std::int32_t chw = b.line(b.text(UiTextId::first_run_change), b.fonts.regular13) + b.s(4);
    std::int32_t lx = b.margin + b.s(44);
    const std::string values[] = {first_run_ready_text(b.rows, b.language, state.downloads_skipped),
                                  ca_trust_text(state.ca_state, state.ca_error, state.ca_browsers, b.language)};
    std::int32_t first_top = b.y;
    for (int index = 0; index < 3; ++index) {
        std::int32_t vr = index < 2 ? b.right - b.s(16) : b.right - chw - b.s(16) - b.s(12);
        std::int32_t j = index < 2 ? std::max(b.s(20), b.wrapped(values[index], b.fonts.regular13, vr - lx)) : b.s(20);
        Rect row{b.margin, b.y, b.right, b.y + b.s(20) + b.s(12) + b.s(12) + b.s(2) + j};
        b.layout.rows.push_back(row);
        b.layout.values.push_back({lx, b.y + b.s(34), vr, b.y + b.s(34) + j});
        if (index == 2) {
            std::int32_t cy = (row.top + row.bottom) / 2;
            b.layout.change = {b.right - chw - b.s(16), cy - b.s(12), b.right - b.s(16), cy + b.s(12)};
        }
        b.y = row.bottom;
    }
    b.layout.rows_area = {b.margin, first_top, b.right, b.y};
    b.y += b.s(16);
    bool side_by_side = b.width >= b.s(480);
    std::int32_t cw = side_by_side ? (b.width - b.s(12)) / 2 : b.width;
    std::int32_t ch = std::max(card_height(b, UiTextId::project_you_already_have_zephrakon, cw),
                               card_height(b, UiTextId::start_from_template_php_app, cw));
    b.layout.create_card = {b.margin, b.y, b.margin + cw, b.y + ch};
    b.layout.add_card = side_by_side ? Rect{b.margin + cw + b.s(12), b.y, b.right, b.y + ch}
                                     : Rect{b.margin, b.y + ch + b.s(12), b.right, b.y + ch + b.s(12) + ch};
    b.y = b.layout.add_card.bottom;
}

}  // namespace

FirstRunLayout first_run_layout(const FirstRunPage& page, const std::vector<DownloadRow>& rows,
                                const FirstRunFrame& frame, const UiFonts& fonts, platform::TextMeasure& measure)
{
    Builder b{page, rows, frame, fonts, measure, page.language(), {}};
    b.margin = frame.width < b.s(640) ? b.s(20) : b.s(48);
    b.right = std::max(frame.width - b.margin, b.s(120) + b.margin);
    b.width = b.right - b.margin;
    b.layout.dpi = frame.dpi;
    b.layout.page = {0, 0, frame.width, frame.height};
    place_rail(b);
    place_footer(b);
    std::int32_t scroll = page.state().scroll;
    b.layout.scroll = scroll;
    b.y = b.layout.view.top - scroll;
    const FirstRunState& state = page.state();
    if (state.step == 0)
        place_language(b);
    else if (state.step == 1 && state.downloads_started)
        place_downloads(b);
    else if (state.step == 1)
        place_choices(b);
    else
        place_ready(b);
    b.layout.content_height = b.y - b.layout.view.top + b.s(16) + scroll;
    return std::move(b.layout);
}

FirstRunTarget first_run_hit(const FirstRunState& state, std::int32_t x, std::int32_t y)
{
    const FirstRunLayout& l = state.layout;
    const std::pair<const Rect*, FirstRunItem> footer[] = {{&l.skip, FirstRunItem::skip},
                                                           {&l.without, FirstRunItem::without},
                                                           {&l.back, FirstRunItem::back},
                                                           {&l.primary, FirstRunItem::primary}};
    for (const auto& [rect, kind] : footer) {
        if (rect->contains(x, y))
            return {kind, -1};
    }
    if (!l.view.contains(x, y))
        return {};
    for (std::size_t index = 0; index < l.cancels.size(); ++index) {
        if (l.cancels[index].contains(x, y))
            return {FirstRunItem::cancel, static_cast<int>(index)};
    }
    const std::pair<const Rect*, FirstRunItem> single[] = {{&l.retry, FirstRunItem::retry},
                                                           {&l.change, FirstRunItem::change},
                                                           {&l.create_card, FirstRunItem::create},
                                                           {&l.add_card, FirstRunItem::add}};
    for (const auto& [rect, kind] : single) {
        if (rect->contains(x, y))
            return {kind, -1};
    }
    for (std::size_t index = 0; index < l.rows.size(); ++index) {
        if (!l.rows[index].contains(x, y))
            continue;
        if (state.step == 0)
            return {FirstRunItem::language, static_cast<int>(index)};
        bool choices = state.step == 1 && !state.downloads_started && state.list_state == RuntimeListState::shown;
        if (choices && index < state.choices.size() && !state.choices[index].required)
            return {FirstRunItem::runtime, static_cast<int>(index)};
    }
    return {};
}

Rect first_run_item_rect(const FirstRunLayout& layout, const FirstRunTarget& item)
{
    auto at = [&item](const std::vector<Rect>& list) {
        auto index = static_cast<std::size_t>(item.index);
        return item.index >= 0 && index < list.size() ? list[index] : Rect{};
    };
    switch (item.kind) {
    case FirstRunItem::language:
    case FirstRunItem::runtime:
        return at(layout.rows);
    case FirstRunItem::cancel:
        return at(layout.cancels);
    case FirstRunItem::retry:
        return layout.retry;
    case FirstRunItem::change:
        return layout.change;
    case FirstRunItem::create:
        return layout.create_card;
    case FirstRunItem::add:
        return layout.add_card;
    case FirstRunItem::back:
        return layout.back;
    case FirstRunItem::primary:
        return layout.primary;
    case FirstRunItem::skip:
        return layout.skip;
    case FirstRunItem::without:
        return layout.without;
    case FirstRunItem::none:
        break;
    }
    return {};
}

DownloadRowRects first_run_download_row_rects(const FirstRunLayout& layout, const DownloadRow& row, std::size_t index,
                                              std::int32_t dpi)
{
    auto s = [dpi](std::int32_t length) { return scale_length(length, dpi); };
    DownloadRowRects rects;
    if (index >= layout.rows.size())
        return rects;
    const Rect& r = layout.rows[index];
    std::int32_t name_left = r.left + s(18) + s(16) + s(12);
    rects.name = {name_left, r.top, std::min(name_left + s(150), r.right - s(16)), r.bottom};
    bool has_cancel = index < layout.cancels.size() && !layout.cancels[index].empty();
    std::int32_t end = has_cancel ? layout.cancels[index].left - s(12) : r.right - s(16);
    if (row.state == DownloadRow::State::downloading && end - s(180) > rects.name.right + s(120)) {
        std::int32_t mid = (r.top + r.bottom) / 2;
        rects.bar = {end - s(180), mid - s(2), end, mid + s(2)};
        end = rects.bar.left - s(12);
    }
    rects.status = {rects.name.right + s(12), r.top, std::max(rects.name.right + s(12), end), r.bottom};
    return rects;
}

}  // namespace zephrakon::window
