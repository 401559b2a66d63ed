// The Runtimes page's layout, items and painting.
#include <algorithm>

#include "window/settings/runtimes_page.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

namespace {

// Node.js and Python share a line when there is room; the others take the page's width.
bool wide_card(const RuntimeGroup& group)
{
    // Any other kind, an empty one included, counts as wide.
    return group.kind != "node" && group.kind != "python";
}

// The 44 header and 48 per row must match the steps in lay_out_card, or rows would spill out of
// the card. At a scale of 1, three rows give 44 + 3 * 48 = 188. One row's height is scaled and
// then multiplied, as lay_out_card does, so both round alike.
std::int32_t card_height(SettingsHost& h, const RuntimeGroup& group)
{
    return h.scale(44) + h.scale(48) * static_cast<std::int32_t>(group.rows.size());
}

}  // namespace

std::int32_t runtime_card_columns(std::int32_t width, std::int32_t minimum, std::int32_t gap, std::size_t cards)
{
    // With a minimum of 240 and a gap of 12, a width of 492 is the first to give two columns; 491
    // gives one.
    return cards > 1 && width >= gap + 2 * minimum ? 2 : 1;
}

// Rebuilds layout_ from nothing and returns the y below the last card and its gap. place_items,
// both paint passes and row_tag read these rectangles by the model's group and row indexes, so a
// changed model needs a new layout before they run.
std::int32_t RuntimesPage::arrange(const PageArea& area)
{
    layout_ = {};
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    const auto left = area.left;
    const auto right = area.right;
    // The button is as wide as the longer of its two labels, so it keeps its size and the intro
    // its wrapping when a check starts or ends.
    auto w = std::max(measure_width(h, ui_text(language, UiTextId::check_updates), fonts.regular13),
                      measure_width(h, ui_text(language, UiTextId::checking), fonts.regular13)) +
        h.scale(24);
    // The title and intro get what the button leaves; the floor of 100 keeps the wrapping width
    // positive on a very narrow page.
    auto q = std::max(h.scale(100), right - w - left - h.scale(12));
    std::string intro =
        loaded_ ? model_.intro : std::string(ui_text(language, UiTextId::download_remove_choose_default_new));
    auto height = measure_wrapped_height(h, intro, fonts.regular12, q);
    layout_.title = {left, area.top, left + q, area.top + h.scale(28)};
    layout_.intro = {left, area.top + h.scale(28), left + q, area.top + h.scale(28) + height};
    // The button's bottom lines up with the intro's, but it never rises above the page's top. With
    // top 0 and an intro 32 high, the intro ends at 60 and the button spans 30 to 60. With an
    // intro of no height it spans 0 to 30, past the intro's end at 28, hence the max for y below.
    auto y0 = std::max(area.top, layout_.intro.bottom - h.scale(30));
    layout_.check = {right - w, y0, right, y0 + h.scale(30)};
    auto y = std::max(layout_.intro.bottom, layout_.check.bottom) + h.scale(12);
    // Until a list is loaded the vectors stay empty, which is what keeps the loops over cards and
    // rows from touching the model.
    if (!loaded_) {
        layout_.loading = {left, y, right, y + h.scale(24)};
        return y + h.scale(36);
    }
    const auto count = model_.groups.size();
    // One slot per group in each vector, under the model's index; a picker or label that is never
    // filled in stays empty.
    layout_.cards.resize(count);
    layout_.card_titles.resize(count);
    layout_.default_labels.resize(count);
    layout_.pickers.resize(count);
    layout_.rows.resize(count);
    std::vector<std::size_t> narrow;
    // Wide cards are stacked first and the narrow ones kept for below them, whatever their order
    // in the model. Only the position changes: each card keeps its model index.
    for (std::size_t group = 0; group < count; ++group) {
        if (!wide_card(model_.groups[group])) {
            narrow.push_back(group);
            continue;
        }
        Rect card{left, y, right, y + card_height(h, model_.groups[group])};
        lay_out_card(group, card, true);
        y = card.bottom + h.scale(12);
    }
    const auto gap = h.scale(12);
    const auto columns = runtime_card_columns(right - left, h.scale(240), gap, narrow.size());
    // For example, a width of 600 with two columns and a gap of 12 gives (600 - 12) / 2 = 294, so
    // the second card starts 306 from the left.
    const auto column_width = (right - left - gap * (columns - 1)) / columns;
    for (std::size_t first = 0; first < narrow.size(); first += static_cast<std::size_t>(columns)) {
        // Cards on one line share the height of the tallest: with two and four rows, 140 and 236,
        // both become 236 high and the shorter one has blank space under its rows.
        std::int32_t line = 0;
        for (std::size_t at = first; at < narrow.size() && at < first + static_cast<std::size_t>(columns); ++at)
            line = std::max(line, card_height(h, model_.groups[narrow[at]]));
        for (std::size_t at = first; at < narrow.size() && at < first + static_cast<std::size_t>(columns); ++at) {
            auto x = left + (column_width + gap) * static_cast<std::int32_t>(at - first);
            lay_out_card(narrow[at], {x, y, x + column_width, y + line}, false);
        }
        y += line + gap;
    }
    return y;
}

// Fills the group's slots in layout_. Rows are appended, so this may run only once per group after
// arrange has reset the layout.
void RuntimesPage::lay_out_card(std::size_t group, const Rect& card, bool wide)
{
    auto& h = host_;
    const auto& shown = model_.groups[group];
    const auto& fonts = h.fonts();
    const auto x = card.left;
    const auto r = card.right;
    const auto c = card.top + h.scale(22);
    layout_.cards[group] = card;
    Rect title{x + h.scale(16), card.top, r - h.scale(16), card.top + h.scale(44)};
    if (!shown.default_options.empty()) {
        std::int32_t widest = 0;
        for (const auto& option : shown.default_options)
            widest = std::max(widest, measure_width(h, option.text, fonts.regular13));
        // The 34 is the text's inset in paint_picker_texts, 8 on the left and 26 on the right for
        // the chevron; change them together.
        auto pw = std::max(h.scale(120), widest + h.scale(34));
        auto tw = measure_width(h, shown.title, fonts.semibold14) + h.scale(12);
        // The room is what the title and the padding leave. With x 0, r 294, tw 82 and pw 120,
        // room is 180 and the picker runs from 158 to 278. When room is short the picker shrinks,
        // but not below 80; from there the title gives way.
        auto room = r - (h.scale(32) + tw + x);
        auto pl = r - std::min(std::max(h.scale(80), room), pw) - h.scale(16);
        layout_.pickers[group] = {pl, c - h.scale(14), r - h.scale(16), c + h.scale(14)};
        auto lw = measure_width(h, ui_text(h.language(), UiTextId::default_new_projects), fonts.regular12);
        // The label is shown only if it fits whole between title and picker; otherwise its
        // rectangle stays empty and the title may use the space.
        if (pl - h.scale(8) - lw >= x + h.scale(16) + tw)
            layout_.default_labels[group] = {pl - h.scale(8) - lw, card.top, pl - h.scale(8), card.top + h.scale(44)};
        const auto& label = layout_.default_labels[group];
        title.right = (label.empty() ? pl : label.left) - h.scale(12);
    }
    layout_.card_titles[group] = title;
    auto& rows = layout_.rows[group];
    for (std::size_t at = 0; at < shown.rows.size(); ++at) {
        auto row_top = card.top + h.scale(44) + h.scale(48) * static_cast<std::int32_t>(at);
        rows.push_back(lay_out_row(shown.rows[at], x, r, row_top + h.scale(24), wide));
    }
}

// Works inwards from both ends: f is the left edge of the free space and e its right limit. The
// button is taken first, then label, tag and status in turn, so on a narrow row the status and tag
// are the first to go. Painting asks for the button's kind and the status again, so a change in
// them needs a new layout to fit.
RuntimesPage::RowRects RuntimesPage::lay_out_row(const RuntimeRow& row, std::int32_t x, std::int32_t r, std::int32_t c,
                                                 bool wide) const
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    RowRects rects;
    rects.row = {x, c - h.scale(24), r, c + h.scale(24)};
    auto kind = button_kind(row);
    auto e = r - h.scale(16);
    if (kind != ButtonKind::none) {
        auto bw = measure_width(h, button_text(kind), fonts.regular13) + h.scale(24);
        rects.button = {r - h.scale(16) - bw, c - h.scale(15), r - h.scale(16), c + h.scale(15)};
        e = rects.button.left;
    }
    e -= h.scale(12);
    auto lw = measure_width(h, row.label, fonts.regular14) + h.scale(2);
    // The least width lines up the tags of rows with short labels.
    if (wide)
        lw = std::max(lw, h.scale(110));
    // A label cut off at e puts f beyond e, which leaves neither tag nor status any room.
    rects.label = {x + h.scale(16), c - h.scale(10), std::min(x + h.scale(16) + lw, e), c + h.scale(10)};
    auto f = rects.label.right + h.scale(12);
    // The first match wins: a version in constant use says so even if it isn't installed, and the
    // default is marked only when installed. Narrow cards leave out the plain installed tag.
    rects.tag_text = row.always_used ? UiTextId::always_used
        : !row.installed             ? UiTextId::none
        : row.is_default             ? UiTextId::runtimes_default
        : wide                       ? UiTextId::installed
                                     : UiTextId::none;
    if (rects.tag_text != UiTextId::none) {
        // Must be the font paint_row_texts picks for the same tag, or the measured width won't fit
        // the text.
        const auto& font = rects.tag_text == UiTextId::runtimes_default ? fonts.semibold12 : fonts.regular12;
        auto width = measure_width(h, ui_text(h.language(), rects.tag_text), font) + h.scale(16);
        // Without room the rectangle stays empty though tag_text is set, so readers must test the
        // rectangle, not the text.
        if (f + width <= e) {
            rects.tag = {f, c - h.scale(10), f + width, c + h.scale(10)};
            f = rects.tag.right + h.scale(12);
        }
    }
    auto status = status_text(row);
    if (status.empty() || f >= e)
        return rects;
    const auto* job = find_download_job(row, downloads_);
    auto fraction = job != nullptr ? download_fraction(*job) : std::nullopt;
    // Without a known fraction the status takes all the space that is left. With f 200, e 500 and
    // a text 60 wide, the bar is min(150, 140) = 140, the text ends at 262 and the bar spans 274
    // to 414.
    if (fraction) {
        auto bar = std::min((e - f) / 2, h.scale(140));
        auto text_right = std::min(f + h.scale(2) + measure_width(h, status, fonts.regular12), e - bar - h.scale(12));
        rects.progress = {text_right + h.scale(12), c - h.scale(2), text_right + h.scale(12) + bar, c + h.scale(2)};
        e = text_right;
    }
    // In a tight row e may now lie left of f; the max makes the status empty instead of inverted.
    rects.status = {f, c - h.scale(10), std::max(e, f), c + h.scale(10)};
    return rects;
}

UiTextId RuntimesPage::row_tag(std::size_t group, std::size_t row) const
{
    if (group >= layout_.rows.size() || row >= layout_.rows[group].size() || layout_.rows[group][row].tag.empty())
        return UiTextId::none;
    return layout_.rows[group][row].tag_text;
}

void RuntimesPage::place_items()
{
    place({item_kind::runtimes_check, -1, -1}, layout_.check);
    // Bounded by the layout as well as the model, since the layout has no rows until a list is
    // loaded.
    for (std::size_t group = 0; group < model_.groups.size() && group < layout_.rows.size(); ++group) {
        auto index = static_cast<std::int32_t>(group);
        if (!layout_.pickers[group].empty())
            place({item_kind::runtimes_picker, index, -1}, layout_.pickers[group]);
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < rows.size() && at < layout_.rows[group].size(); ++at) {
            // A blocked Remove still gets an item, so that it can say who uses the version.
            if (button_kind(rows[at]) != ButtonKind::none)
                place({item_kind::runtimes_button, index, static_cast<std::int32_t>(at)},
                      layout_.rows[group][at].button);
        }
    }
    for (std::size_t group = 0; group < model_.groups.size() && group < layout_.cards.size(); ++group) {
        const auto& shown = model_.groups[group];
        place_card(shown.kind.empty() ? shown.title : shown.kind, layout_.cards[group]);
    }
}

void RuntimesPage::paint_controls(window::Canvas& canvas)
{
    auto& h = host_;
    SettingsItem check{item_kind::runtimes_check, -1, -1};
    bool can_check = h.connected() && !checking_;
    paint_button(canvas, h, layout_.check, h.hot(check) && can_check, h.focus_ring_visible(check), can_check);
    const auto& palette = h.palette();
    // One pixel at 96 dpi and never less; the separators drop the fraction, so 120 dpi gives a
    // border of 1.25 and lines of 1.
    auto pen = std::max(1.0f, static_cast<float>(h.dpi()) / 96.0f);
    for (std::size_t group = 0; group < layout_.cards.size(); ++group) {
        const auto& card = layout_.cards[group];
        paint_card(canvas, h, card);
        const auto& rows = layout_.rows[group];
        // The line under the header lies just above the first row, one pixel in from the card's
        // sides to spare its border.
        if (!rows.empty())
            canvas.fill_rect({card.left + 1, rows.front().row.top - static_cast<std::int32_t>(pen), card.right - 1,
                              rows.front().row.top},
                             palette[5]);
        const auto& box = layout_.pickers[group];
        if (!box.empty()) {
            SettingsItem item{item_kind::runtimes_picker, static_cast<std::int32_t>(group), -1};
            canvas.fill_round_rect_bordered(box, h.scale_f(4), palette[h.hot(item) && h.connected() ? 6 : 13],
                                            palette[14], pen);
            paint_chevron(canvas, h, box);
            if (h.focus_ring_visible(item))
                paint_focus_ring(canvas, h, box);
        }
        const auto& shown = model_.groups[group].rows;
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const auto& rects = rows[at];
            // Separators go between rows only; the last row ends at the card's edge or its blank
            // space.
            if (at + 1 < rows.size())
                canvas.fill_rect({rects.row.left + 1, rects.row.bottom - static_cast<std::int32_t>(pen),
                                  rects.row.right - 1, rects.row.bottom},
                                 palette[5]);
            if (!rects.tag.empty())
                canvas.fill_round_rect(rects.tag, h.scale_f(10),
                                       palette[rects.tag_text == UiTextId::runtimes_default ? 58 : 8]);
            SettingsItem item{item_kind::runtimes_button, static_cast<std::int32_t>(group),
                              static_cast<std::int32_t>(at)};
            auto kind = button_kind(shown[at]);
            if (kind != ButtonKind::none)
                paint_button(canvas, h, rects.button, h.hot(item), h.focus_ring_visible(item),
                             kind != ButtonKind::remove_blocked && h.connected());
            const auto* job = find_download_job(shown[at], downloads_);
            auto fraction = job != nullptr ? download_fraction(*job) : std::nullopt;
            // The bar needs both a fraction now and a rectangle from the last layout, so a
            // download that has just begun to report shows none until the page is laid out again.
            if (fraction && !rects.progress.empty()) {
                canvas.fill_round_rect(rects.progress, h.scale_f(2), palette[32]);
                Rect done = rects.progress;
                // Rounded down to whole pixels: a quarter of 140 fills 35. A width of nothing is
                // skipped.
                done.right = done.left + static_cast<std::int32_t>(done.width() * *fraction);
                if (!done.empty())
                    canvas.fill_round_rect(done, h.scale_f(2), palette[11]);
            }
        }
    }
}

void RuntimesPage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.title, UiTextId::runtimes_runtimes);
    paint_button_label(canvas, h, layout_.check,
                       ui_text(language, checking_ ? UiTextId::checking : UiTextId::check_updates),
                       h.connected() && !checking_);
    paint_wrapped(canvas, h, layout_.intro,
                  loaded_ ? model_.intro : std::string(ui_text(language, UiTextId::download_remove_choose_default_new)),
                  fonts.regular12, 2);
    if (!loaded_) {
        paint_line(canvas, h, layout_.loading, ui_text(language, UiTextId::loading), fonts.regular13, 2);
        return;
    }
    for (std::size_t group = 0; group < layout_.rows.size(); ++group) {
        paint_line(canvas, h, layout_.card_titles[group], model_.groups[group].title, fonts.semibold14, 1);
        paint_picker_texts(canvas, group);
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < layout_.rows[group].size(); ++at)
            paint_row_texts(canvas, rows[at], layout_.rows[group][at]);
    }
}

void RuntimesPage::paint_picker_texts(window::Canvas& canvas, std::size_t group)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    const auto& label = layout_.default_labels[group];
    if (!label.empty())
        canvas.text_in_rect(label, ui_text(h.language(), UiTextId::default_new_projects), fonts.regular12,
                            h.palette()[2], window::TextAlign::end, false);
    const auto& box = layout_.pickers[group];
    const auto& card = model_.groups[group];
    auto shown = shown_default(card);
    // An index past the options leaves the box without text.
    if (!box.empty() && shown < card.default_options.size())
        paint_line(canvas, h, {box.left + h.scale(8), box.top, box.right - h.scale(26), box.bottom},
                   card.default_options[shown].text, fonts.regular13, 1);
}

void RuntimesPage::paint_row_texts(window::Canvas& canvas, const RuntimeRow& row, const RowRects& rects)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    paint_line(canvas, h, rects.label, row.label, fonts.regular14, 1, true);
    if (!rects.tag.empty()) {
        bool is_default = rects.tag_text == UiTextId::runtimes_default;
        canvas.text_in_rect(rects.tag, ui_text(h.language(), rects.tag_text),
                            is_default ? fonts.semibold12 : fonts.regular12, h.palette()[is_default ? 59 : 9],
                            window::TextAlign::centre, false);
    }
    // The text is made afresh, but its rectangle has the width measured at the last layout.
    paint_line(canvas, h, rects.status, status_text(row), fonts.regular12, 2);
    auto kind = button_kind(row);
    if (kind != ButtonKind::none)
        paint_button_label(canvas, h, rects.button, button_text(kind),
                           kind != ButtonKind::remove_blocked && h.connected());
}

}  // namespace zephrakon::window
