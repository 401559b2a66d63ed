// The General page's layout, items and painting.
#include <algorithm>

#include "window/firstrun/update_bar_model.h"
#include "window/firstrun/updates_card_texts.h"
#include "window/settings/general_page.h"
#include "window/shell/language_choice.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

namespace {

// Indexed by card number: the order must match the numbers passed to start_card, the Names list in
// place_items and the cards[4] that editor_card_top reads. Moving a title here alone would put it
// over another card's content.
constexpr std::array<UiTextId, 8> CardTitles = {
    UiTextId::general_language, UiTextId::theme,   UiTextId::starting_at_log_in, UiTextId::closing_window,
    UiTextId::code_editor,      UiTextId::updates, UiTextId::about_zephrakon,    UiTextId::removal_remove_zephrakon,
};

}  // namespace

// Opens a card with its bottom equal to its top; the end_card lambdas set the real bottom once the
// content's height is known. Returns where the content starts, 44 units below the card's top,
// which is 6 below the title line. The card spans the whole page area, while x0 and x1 are the
// inset edges of its content.
std::int32_t GeneralPage::start_card(std::size_t card, std::int32_t x0, std::int32_t x1, std::int32_t y)
{
    layout_.cards[card] = {area_.left, y, area_.right, y};
    layout_.card_titles[card] = {x0, y + host_.scale(14), x1, y + host_.scale(38)};
    return y + host_.scale(44);
}

// Places everything from the top down: title, wrapped summary, cards 0 to 4 in layout_upper, then
// 5 to 7 in layout_lower. Heights follow from texts measured in the current language, so a change
// of language, scale or update state needs a new arrange before the rectangles fit again.
std::int32_t GeneralPage::arrange(const PageArea& area)
{
    // Stored before any card is opened, because start_card takes the card's left and right edges
    // from area_.
    area_ = area;
    // The reset is needed on each pass: the editor rows are appended with push_back and would pile
    // up, and the optional rectangles (warning, failed check, offer and its buttons) count as not
    // shown only while they are empty.
    layout_ = {};
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    layout_.title = {area.left, area.top, area.right, area.top + h.scale(28)};
    auto summary = ui_text(language, UiTextId::general_page_summary);
    // Measured in regular12 over the full width, just as paint_texts draws it. Every wrapped text
    // on the page needs this pairing of font and width, or it is cut off or leaves a gap.
    auto height = measure_wrapped_height(h, summary, fonts.regular12, area.right - area.left);
    layout_.subtitle = {area.left, layout_.title.bottom, area.right, layout_.title.bottom + height};
    // Content sits 16 units inside the card on both sides, so an area 600 wide at scale 1 leaves
    // 568 for texts and rows.
    auto x0 = area.left + h.scale(16);
    auto x1 = area.right - h.scale(16);
    auto y = layout_.subtitle.bottom + h.scale(12);
    y = layout_upper(x0, x1, y);
    y = layout_lower(x0, x1, y);
    (void)y;
    // The page's bottom ends 12 units below the last card, the same gap as between cards.
    return layout_.cards[7].bottom + h.scale(12);
}

// Lays out the cards from language to code editor. Two positions run down the page: y is the top
// of the next card, c the next free line inside the open one. Returns the top for the first card
// of layout_lower.
std::int32_t GeneralPage::layout_upper(std::int32_t x0, std::int32_t x1, std::int32_t y)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    // Labels start 26 units in to leave room for the radio circle, which paint_radio_row centres
    // 18 units left of the label: 26 - 18 = 8, so a circle of radius 8 begins exactly at x0.
    auto xt = x0 + h.scale(26);
    // A row without detail text, with the same measures place_choice_row gives for an empty
    // detail: 30 high, label from 4 to 24. The row reaches 6 units left of its content, so the
    // hover fill has a margin around the circle.
    auto plain_row = [&](std::int32_t left, std::int32_t c) {
        return ChoiceRowRects{
            {left - h.scale(6), c, x1, c + h.scale(30)}, {left + h.scale(26), c + h.scale(4), x1, c + h.scale(24)}, {}};
    };
    // Closes a card 12 units under its content and returns the next card's top, another 12 down:
    // content ending at 300 gives a card bottom of 312 and a next top of 324.
    auto end_card = [&](std::size_t card, std::int32_t bottom) {
        layout_.cards[card].bottom = bottom + h.scale(12);
        return layout_.cards[card].bottom + h.scale(12);
    };
    auto c = start_card(0, x0, x1, y);
    for (auto& row : layout_.languages) {
        row = plain_row(x0, c);
        // A step of 32 for rows 30 high leaves 2 units between neighbouring rows.
        c += h.scale(32);
    }
    auto note = ui_text(language, UiTextId::changes_at_once_every_zephrakon);
    layout_.language_note = {x0, c + h.scale(4), x1,
                             c + h.scale(4) + measure_wrapped_height(h, note, fonts.regular12, x1 - x0)};
    y = end_card(0, layout_.language_note.bottom);
    c = start_card(1, x0, x1, y);
    for (auto& row : layout_.themes) {
        row = plain_row(x0, c);
        c += h.scale(32);
    }
    // After the loop c lies one gap beyond the last theme row, so the 2 units come off again and
    // the card's padding counts from the row itself.
    y = end_card(1, c - h.scale(2));
    c = start_card(2, x0, x1, y);
    // The switch is 40 wide, and 12 more units separate it from the text. The two start mode rows
    // use the same left edge, so they read as belonging to the switch above them.
    auto xs = x0 + h.scale(52);
    layout_.start = place_choice_row(h, x0, xs, x1, c, ui_text(language, UiTextId::service_starts_too_your_projects));
    // Set 4 to 24 units down, level with the label's line, so the switch stays beside the label
    // however many lines the detail wraps to.
    layout_.start_switch = {x0, c + h.scale(4), x0 + h.scale(40), c + h.scale(24)};
    c = layout_.start.row.bottom + h.scale(2);
    for (auto& row : layout_.start_modes) {
        row = plain_row(xs, c);
        c += h.scale(32);
    }
    // Without another copy's entry the rectangle stays empty. paint_upper_texts passes the warning
    // on every paint and relies on that emptiness to draw nothing.
    if (run_entry_elsewhere()) {
        auto warning = warning_text();
        layout_.warning = {xs, c + h.scale(2), x1,
                           c + h.scale(2) + measure_wrapped_height(h, warning, fonts.regular12, x1 - xs)};
        c = layout_.warning.bottom;
    }
    y = end_card(2, c);
    c = start_card(3, x0, x1, y);
    layout_.closing[0] = place_choice_row(h, x0, xt, x1, c, ui_text(language, UiTextId::your_projects_stay_quit_from));
    c = layout_.closing[0].row.bottom + h.scale(2);
    layout_.closing[1] =
        place_choice_row(h, x0, xt, x1, c, ui_text(language, UiTextId::stops_zephrakon_every_project_quit));
    y = end_card(3, layout_.closing[1].row.bottom);
    c = start_card(4, x0, x1, y);
    // One rectangle per choice, in the order editor_choices returns them. The index becomes the
    // item's sub_index and is also how paint_upper_texts pairs labels with rows, so the list must
    // keep its order between these calls.
    for (const auto& row : editor_choices()) {
        layout_.editors.push_back(place_choice_row(h, x0, xt, x1, c, row.detail));
        c = layout_.editors.back().row.bottom + h.scale(2);
    }
    return end_card(4, c);
}

// Lays out the updates, about and removal cards, starting at the top that layout_upper returned.
std::int32_t GeneralPage::layout_lower(std::int32_t x0, std::int32_t x1, std::int32_t y)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    auto end_card = [&](std::size_t card, std::int32_t bottom) {
        layout_.cards[card].bottom = bottom + h.scale(12);
        return layout_.cards[card].bottom + h.scale(12);
    };
    auto c = start_card(5, x0, x1, y);
    auto check = ui_text(language, UiTextId::check_now);
    // The label's width in regular13, the font paint_button_label uses, plus 12 units of padding
    // on either side. A longer translation widens the button to the left, since its right edge is
    // fixed at x1.
    auto width = measure_width(h, check, fonts.regular13) + h.scale(24);
    layout_.check_button = {x1 - width, c, x1, c + h.scale(30)};
    // The status and note end 12 units before the button but keep a width of at least 80. With x0
    // at 16 and the button starting at 300, u is 288; with the button starting at 70, u is 96
    // rather than 58.
    auto u = std::max(x0 + h.scale(80), layout_.check_button.left - h.scale(12));
    auto status = update_checked_line();
    // At least 20 units high, so a short status still fills one line and the note below keeps its
    // place.
    layout_.update_status = {x0, c + h.scale(4), u,
                             c + h.scale(4) +
                                 std::max(h.scale(20), measure_wrapped_height(h, status, fonts.regular14, u - x0))};
    auto note = ui_text(language, UiTextId::zephrakon_checks_once_day_asks);
    layout_.update_note = {x0, layout_.update_status.bottom, u,
                           layout_.update_status.bottom + measure_wrapped_height(h, note, fonts.regular12, u - x0)};
    // The note may end above or below the button, depending on how it wraps; the offer starts
    // under whichever reaches lower.
    y = end_card(5, layout_update_offer(x0, x1, std::max(layout_.update_note.bottom, layout_.check_button.bottom)));
    c = start_card(6, x0, x1, y);
    layout_.version = {x0, c, x1, c + h.scale(20)};
    ButtonFlow flow{x0, x0, x1, c + h.scale(30)};
    layout_.licences = flow.place(h, ui_text(language, UiTextId::licences));
    y = end_card(6, layout_.licences.bottom);
    c = start_card(7, x0, x1, y);
    auto remove = ui_text(language, UiTextId::uninstalls_zephrakon_from_computer_you);
    layout_.remove_text = {x0, c, x1, c + measure_wrapped_height(h, remove, fonts.regular12, x1 - x0)};
    ButtonFlow remove_flow{x0, x0, x1, layout_.remove_text.bottom + h.scale(10)};
    layout_.remove_button = remove_flow.place(h, ui_text(language, UiTextId::removal_remove_zephrakon_action));
    return end_card(7, layout_.remove_button.bottom);
}

// The failed check's line, then the offered version with What's new and Update now; the
// bottom of what was placed.
std::int32_t GeneralPage::layout_update_offer(std::int32_t x0, std::int32_t x1, std::int32_t c)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    // One copy serves the whole method, so the texts and the notes address tested below come from
    // the same state.
    const auto update = update_status();
    auto error = update_error_line();
    // The failed check is handled apart from the offer: either can show without the other, and the
    // offer moves down when the error is there.
    if (!error.empty()) {
        layout_.update_error = {x0, c + h.scale(6), x1,
                                c + h.scale(6) + measure_wrapped_height(h, error, fonts.regular12, x1 - x0)};
        c = layout_.update_error.bottom;
    }
    auto texts = updates_card_texts(update, language);
    // No title means nothing is offered. update_title then stays empty, which is what
    // paint_update_offer tests before it draws the offer.
    if (texts.title.empty())
        return c;
    // The line is kept at least one pixel thick, even if the scaled unit rounds down to zero.
    layout_.update_separator = {x0, c + h.scale(12), x1, c + h.scale(12) + std::max(1, h.scale(1))};
    c = layout_.update_separator.bottom + h.scale(12);
    // Buttons are placed from the right edge inwards, and e is the right end still free. With x1
    // at 600, Update now 100 wide takes 500 to 600 and leaves e at 492; What's new 80 wide then
    // takes 412 to 492 and leaves 404. Without Update now, What's new moves to the right edge
    // itself.
    auto e = x1;
    if (texts.offer_update) {
        // Measured in semibold13, unlike the other buttons, because paint_update_offer draws this
        // label in that font.
        auto w = measure_width(h, ui_text(language, UiTextId::update_now), fonts.semibold13) + h.scale(24);
        layout_.update_now = {e - w, c, e, c + h.scale(30)};
        e -= w + h.scale(8);
    }
    // The button gets a rectangle only when the notes address passes this test; otherwise it stays
    // empty and its label is not drawn.
    if (notes_url_allowed(update.notes_url)) {
        auto w = measure_width(h, ui_text(language, UiTextId::whats_new), fonts.regular13) + h.scale(12);
        layout_.update_notes = {e - w, c, e, c + h.scale(30)};
        e -= w + h.scale(8);
    }
    // The text takes what the buttons left, less a small gap, but never under 80 units. With e at
    // 404 and x0 at 16 that is 384.
    auto m = std::max(h.scale(80), e - x0 - h.scale(4));
    layout_.update_title = {x0, c, x0 + m, c + h.scale(20)};
    layout_.update_detail = {x0, c + h.scale(20), x0 + m,
                             c + h.scale(20) + measure_wrapped_height(h, texts.detail, fonts.regular12, m)};
    // A title with a short or empty detail can end above the buttons' bottom, so with a button
    // present the block is at least 30 units high and the card encloses it.
    bool buttons = !layout_.update_now.empty() || !layout_.update_notes.empty();
    return buttons ? std::max(layout_.update_detail.bottom, c + h.scale(30)) : layout_.update_detail.bottom;
}

// An empty result means there is no error to show; layout_update_offer then reserves no space for
// it.
std::string GeneralPage::update_error_line() const
{
    return update_check_error_text(update_status(), host_.language());
}

// Called for layout and again for painting, so the date is read each time. If the text changes
// between the two, the rectangle keeps the height measured for the earlier one until the next
// arrange.
std::string GeneralPage::update_checked_line() const
{
    const auto update = update_status();
    // The system's functions may be unset, and calling an empty std::function throws. Without them
    // the date is a default one and the last check stays unknown.
    auto today = system_.today ? system_.today() : CalendarDate{};
    std::optional<CalendarDate> last;
    if (system_.local_time_of_utc)
        last = system_.local_time_of_utc(update.last_checked);
    // A state without a version shows 0.1.0, the literal paint_lower_texts also uses for the
    // version line, so the two must change together. The view may point into update, which
    // therefore has to live until the call returns.
    return update_checked_text(update, update.current.empty() ? std::string_view("0.1.0") : update.current, last, today,
                               host_.language());
}

// paint_upper_texts calls this even when there is no entry, so the path falls back to an empty
// string instead of reading an empty optional.
std::string GeneralPage::warning_text() const
{
    return ui_text_format(host_.language(), UiTextId::another_copy_starts_at_log_in,
                          {entry_ ? entry_->program_path : std::string()});
}

// Turns the rectangles of the last arrange into items, so it depends on arrange having run. The
// last number of an item is its row within a list, or -1 for a single control; radio_row and the
// texts count rows the same way.
void GeneralPage::place_items()
{
    auto rows = [this](std::uint8_t kind, const auto& list) {
        for (std::size_t row = 0; row < list.size(); ++row)
            place({kind, -1, static_cast<std::int32_t>(row)}, list[row].row);
    };
    rows(item_kind::general_lang, layout_.languages);
    rows(item_kind::general_theme, layout_.themes);
    // The whole row is the item's rectangle, not just the switch, so the label and detail belong
    // to it too.
    place({item_kind::general_start, -1, -1}, layout_.start.row);
    rows(item_kind::general_start_mode, layout_.start_modes);
    rows(item_kind::general_close, layout_.closing);
    rows(item_kind::general_editor, layout_.editors);
    place({item_kind::general_updates, -1, -1}, layout_.check_button);
    place_shown(item_kind::general_update_notes, layout_.update_notes);
    place_shown(item_kind::general_update_now, layout_.update_now);
    place({item_kind::general_licences, -1, -1}, layout_.licences);
    place({item_kind::general_remove, -1, -1}, layout_.remove_button);
    // Names in card order, matching CardTitles; the loop pairs each with the rectangle of the same
    // index.
    static constexpr std::array<std::string_view, 8> Names = {"language", "theme",   "start", "close",
                                                              "editor",   "updates", "about", "remove"};
    for (std::size_t card = 0; card < Names.size(); ++card)
        place_card(Names[card], layout_.cards[card]);
}

// The way back from an item to its rectangles. The pointer leads into layout_, so it holds only
// until the next arrange resets it.
const ChoiceRowRects* GeneralPage::radio_row(const SettingsItem& item) const
{
    auto at = [&item](const auto& list) -> const ChoiceRowRects* {
        // The sign is tested before the cast, since -1 would become a huge index. The upper bound
        // matters most for the editors, the one list whose length varies.
        return item.sub_index >= 0 && static_cast<std::size_t>(item.sub_index) < list.size()
            ? &list[static_cast<std::size_t>(item.sub_index)]
            : nullptr;
    };
    switch (item.kind) {
    case item_kind::general_lang:
        return at(layout_.languages);
    case item_kind::general_theme:
        return at(layout_.themes);
    case item_kind::general_start_mode:
        return at(layout_.start_modes);
    case item_kind::general_close:
        return at(layout_.closing);
    case item_kind::general_editor:
        return at(layout_.editors);
    default:
        return nullptr;
    }
}

// Draws backgrounds, switch, circles and focus rings for the placed items; their words come from
// paint_texts.
void GeneralPage::paint_controls(window::Canvas& canvas)
{
    std::vector<SettingsItem> all;
    items(all);
    for (const auto& item : all) {
        bool focused = host_.focus_ring_visible(item);
        bool hot = host_.hot(item);
        switch (item.kind) {
        case item_kind::general_start:
            if (hot)
                canvas.fill_round_rect(layout_.start.row, host_.scale_f(4), host_.palette()[6]);
            // On whenever an entry exists, even one that starts another copy; the warning below
            // explains that case. The switch is told it has no focus because the ring goes round
            // the whole row instead.
            paint_switch(canvas, host_, layout_.start_switch, entry_.has_value(), hot, false);
            if (focused)
                paint_focus_ring(canvas, host_, layout_.start.row);
            break;
        case item_kind::general_updates:
            paint_button(canvas, host_, layout_.check_button, hot && update_check_allowed(), focused,
                         update_check_allowed());
            break;
        case item_kind::general_update_notes:
            // What's new has no fill or border at rest, only a background under the pointer.
            if (hot)
                canvas.fill_round_rect(layout_.update_notes, host_.scale_f(4), host_.palette()[6]);
            if (focused)
                paint_focus_ring(canvas, host_, layout_.update_notes);
            break;
        case item_kind::general_update_now:
            canvas.fill_round_rect(layout_.update_now, host_.scale_f(4), host_.palette()[11]);
            if (focused)
                paint_focus_ring(canvas, host_, layout_.update_now);
            break;
        case item_kind::general_licences:
        case item_kind::general_remove:
            paint_button(canvas, host_, item_rect(item), hot, focused, true);
            break;
        default:
            // Every remaining kind is tried as a radio row; an item radio_row does not know gives
            // null and draws nothing.
            if (const auto* row = radio_row(item))
                paint_radio_row(canvas, host_, *row, selected(item), hot, focused);
            break;
        }
    }
}

void GeneralPage::paint_texts(window::Canvas& canvas)
{
    auto language = host_.language();
    const auto& fonts = host_.fonts();
    paint_title(canvas, host_, layout_.title, UiTextId::general_general);
    paint_wrapped(canvas, host_, layout_.subtitle, ui_text(language, UiTextId::general_page_summary), fonts.regular12,
                  2);
    for (std::size_t card = 0; card < CardTitles.size(); ++card)
        paint_line(canvas, host_, layout_.card_titles[card], ui_text(language, CardTitles[card]), fonts.semibold14, 1);
    paint_upper_texts(canvas);
    paint_lower_texts(canvas);
}

void GeneralPage::paint_upper_texts(window::Canvas& canvas)
{
    auto language = host_.language();
    const auto& fonts = host_.fonts();
    // Plain rows pass an empty detail, which paint_wrapped skips. The last argument forces
    // left-to-right order for a label whatever the page's direction; only known editors use it.
    auto row_texts = [&](const ChoiceRowRects& row, std::string_view label, std::string_view detail,
                         bool left_to_right) {
        paint_line(canvas, host_, row.label, label, fonts.regular14, 1, left_to_right);
        paint_wrapped(canvas, host_, row.detail, detail, fonts.regular12, 2);
    };
    // Position is meaning here: row 0 is the system's language, and the others follow in the order
    // of the items' sub_index. Languages appear under their own names, so they can be recognised
    // in any interface language.
    std::array<std::string, 4> languages = {std::string(ui_text(language, UiTextId::same_as_system)),
                                            std::string(language_native_name(UiLanguage::english)),
                                            std::string(language_native_name(UiLanguage::arabic)),
                                            std::string(language_native_name(UiLanguage::central_kurdish))};
    for (std::size_t row = 0; row < languages.size(); ++row)
        row_texts(layout_.languages[row], languages[row], "", false);
    paint_wrapped(canvas, host_, layout_.language_note, ui_text(language, UiTextId::changes_at_once_every_zephrakon),
                  fonts.regular12, 2);
    std::array<UiTextId, 3> themes = {UiTextId::same_as_system, UiTextId::light, UiTextId::dark};
    for (std::size_t row = 0; row < themes.size(); ++row)
        row_texts(layout_.themes[row], ui_text(language, themes[row]), "", false);
    row_texts(layout_.start, ui_text(language, UiTextId::start_when_i_log_in),
              ui_text(language, UiTextId::service_starts_too_your_projects), false);
    row_texts(layout_.start_modes[0], ui_text(language, UiTextId::open_window), "", false);
    row_texts(layout_.start_modes[1], ui_text(language, UiTextId::start_tray), "", false);
    paint_wrapped(canvas, host_, layout_.warning, warning_text(), fonts.regular12, 38);
    row_texts(layout_.closing[0], ui_text(language, UiTextId::keep_zephrakon_running_tray),
              ui_text(language, UiTextId::your_projects_stay_quit_from), false);
    row_texts(layout_.closing[1], ui_text(language, UiTextId::general_quit_zephrakon),
              ui_text(language, UiTextId::stops_zephrakon_every_project_quit), false);
    auto rows = editor_choices();
    // The choices are built anew and may differ in number from the rows laid out, so both lengths
    // bound the loop. With four choices and three rectangles, the fourth is not drawn until the
    // next arrange.
    for (std::size_t row = 0; row < rows.size() && row < layout_.editors.size(); ++row)
        row_texts(layout_.editors[row], rows[row].label, rows[row].detail,
                  rows[row].choice.kind == CodeEditorKind::known);
}

void GeneralPage::paint_lower_texts(window::Canvas& canvas)
{
    auto language = host_.language();
    const auto& fonts = host_.fonts();
    paint_wrapped(canvas, host_, layout_.update_status, update_checked_line(), fonts.regular14, 1);
    paint_wrapped(canvas, host_, layout_.update_note, ui_text(language, UiTextId::zephrakon_checks_once_day_asks),
                  fonts.regular12, 2);
    paint_button_label(canvas, host_, layout_.check_button, ui_text(language, UiTextId::check_now),
                       update_check_allowed());
    paint_update_offer(canvas);
    paint_line(canvas, host_, layout_.version, ui_text_format(language, UiTextId::general_version, {"0.1.0"}),
               fonts.regular14, 1);
    paint_button_label(canvas, host_, layout_.licences, ui_text(language, UiTextId::licences), true);
    paint_wrapped(canvas, host_, layout_.remove_text,
                  ui_text(language, UiTextId::uninstalls_zephrakon_from_computer_you), fonts.regular12, 2);
    // Drawn directly rather than through paint_button_label because it needs its own colour, the
    // palette entry the failed check's line also uses. The font must stay regular13, which
    // ButtonFlow measured the button with.
    if (!layout_.remove_button.empty())
        canvas.text_in_rect(layout_.remove_button, ui_text(language, UiTextId::removal_remove_zephrakon_action),
                            fonts.regular13, host_.palette()[50], window::TextAlign::centre, false);
}

// Follows the rectangles rather than deciding again what to show: whatever layout_update_offer
// left empty is skipped. The texts are rebuilt from the current state.
void GeneralPage::paint_update_offer(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    const auto& palette = h.palette();
    const auto update = update_status();
    if (!layout_.update_error.empty())
        paint_wrapped(canvas, h, layout_.update_error, update_error_line(), fonts.regular12, 50);
    if (layout_.update_title.empty())
        return;
    auto texts = updates_card_texts(update, language);
    canvas.fill_rect(layout_.update_separator, palette[5]);
    paint_line(canvas, h, layout_.update_title, texts.title, fonts.semibold14, 1);
    paint_wrapped(canvas, h, layout_.update_detail, texts.detail, fonts.regular12, 2);
    if (!layout_.update_notes.empty())
        canvas.text_in_rect(layout_.update_notes, ui_text(language, UiTextId::whats_new), fonts.regular13, palette[10],
                            window::TextAlign::centre, false);
    if (!layout_.update_now.empty())
        canvas.text_in_rect(layout_.update_now, ui_text(language, UiTextId::update_now), fonts.semibold13, palette[12],
                            window::TextAlign::centre, false);
}

}  // namespace zephrakon::window
