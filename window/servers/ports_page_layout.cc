// The Ports and HTTPS page's layout, items and painting.
#include <algorithm>

#include "window/servers/ports_page.h"
#include "window/servers/server_page_system.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

constexpr std::string_view ExampleAddress = "https://myproject.localhost";

// The address patterns are passed in as arguments, so they stay the same in every language. Layout
// and painting both call this, which keeps the measured and painted text equal.
std::string switch_description(UiLanguage language, int which)
{
    if (which == 0)
        return ui_text_format(language, UiTextId::projects_open_at_their_http, {"https://<name>.localhost"});
    return ui_text_format(language, UiTextId::only_gets_https_stays_http,
                          {"https://localhost/<folder>/", "<folder>.localhost"});
}

// Uses the numbering of https_switch: 0 for projects, anything else for shared sites.
UiTextId switch_title(int which)
{
    return which == 0 ? UiTextId::https_projects : UiTextId::shared_sites_over_https;
}

}  // namespace

// Called once to measure a row and again to paint it, so the text must depend on nothing but the
// index and the language. The default branch serves choice 3.
std::string PortsPage::choice_description(int index) const
{
    auto language = host_.language();
    switch (index) {
    case 0:
        return std::string(ui_text(language, UiTextId::n80_443_when_theyre_free));
    case 1:
        return ui_text_format(language, UiTextId::addresses_without_port_such, {ExampleAddress});
    case 2:
        return ui_text_format(language, UiTextId::addresses_with_port_such, {std::string(ExampleAddress) + ":8443"});
    default:
        return std::string(ui_text(language, UiTextId::two_port_numbers_your_own));
    }
}

// Works from top to bottom: each part is given the y where it starts and hands back where it ends.
// The result is the bottom of the content with a margin. It runs again whenever something changes
// a row's presence or height.
std::int32_t PortsPage::arrange(const PageArea& area)
{
    // An empty rectangle means a part isn't shown, so the old ones must go first. It also empties
    // conflicts, which layout_web appends to and which would otherwise grow with each layout.
    layout_ = {};
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    layout_.title = {area.left, area.top, area.right, area.top + h.scale(28)};
    auto description = ui_text(language, UiTextId::where_zephrakons_web_server_listens);
    // The wrapped height depends on the width and the font, so paint_texts has to use the same
    // regular12.
    auto height = measure_wrapped_height(h, description, fonts.regular12, area.right - area.left);
    layout_.description = {area.left, layout_.title.bottom, area.right, layout_.title.bottom + height};
    auto y = layout_.description.bottom + h.scale(12);
    // Without settings there are no cards. The loading line appears only while a read is out, so
    // after a failed first read the title and description stand alone.
    if (!settings_) {
        if (loading_) {
            layout_.loading = {area.left, y, area.right, y + h.scale(24)};
            y += h.scale(24);
        }
        // Called on this path too, so that fields which lost their rectangles are told so.
        place_fields();
        return y + h.scale(8);
    }
    y = layout_web(area.left, area.right, y);
    // The cards are stacked with a gap: if the first ends at 400 and the scale is 1, the second
    // starts at 412.
    y = layout_https(area.left, area.right, y + h.scale(12));
    y = layout_ca(area.left, area.right, y + h.scale(12));
    place_fields();
    return y + h.scale(20);
}

// Lays out the ports card and returns its bottom edge. Reads settings_ without a test, which
// arrange has made.
std::int32_t PortsPage::layout_web(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto inner_left = left + h.scale(16);
    auto inner_right = right - h.scale(16);
    layout_.web_title = {inner_left, top + h.scale(14), inner_right, top + h.scale(38)};
    auto y = top + h.scale(44);
    // Radio texts begin here, to the right of the button; the fields, the Use button and the error
    // line up with them.
    auto column = inner_left + h.scale(26);
    for (int index = 0; index < 4; ++index) {
        auto& row = layout_.choices[static_cast<std::size_t>(index)];
        // Descriptions wrap, so a row's height is known only after it is placed, and the next one
        // starts from its bottom.
        row = place_choice_row(h, inner_left, column, inner_right, y, choice_description(index));
        y = row.row.bottom + h.scale(2);
    }
    // With another choice shown, the fields, labels and button keep empty rectangles, which is how
    // the other methods know to leave them out.
    if (port_choice() == 3) {
        // Both fields take the widest of 110 and the two labels, so a long translated label still
        // fits above its field.
        auto m = std::max({h.scale(110), measure_width(h, ui_text(language, UiTextId::http_port), fonts.regular12),
                           measure_width(h, ui_text(language, UiTextId::https_port), fonts.regular12)});
        auto b = measure_width(h, ui_text(language, UiTextId::use_these_ports), fonts.regular13) + h.scale(24);
        auto second = column + m + h.scale(12);
        layout_.http_label = {column, y, column + m, y + h.scale(16)};
        layout_.http_field = {column, y + h.scale(20), column + m, y + h.scale(50)};
        layout_.https_label = {second, y, second + m, y + h.scale(16)};
        layout_.https_field = {second, y + h.scale(20), second + m, y + h.scale(50)};
        // The button goes beside the fields if it fits, else below them. At scale 1 with left 0,
        // column is 42; with m at 110 the second field starts at 164 and use_left is 286. A button
        // 140 wide ends at 426, which fits a card 600 wide (inner_right 584) but not one 400 wide
        // (384).
        auto use_left = second + m + h.scale(12);
        if (use_left + b <= inner_right)
            layout_.use = {use_left, y + h.scale(20), use_left + b, y + h.scale(50)};
        else
            layout_.use = {column, y + h.scale(58), column + b, y + h.scale(88)};
        // Continues from the button rather than the fields, as its bottom is at y + 50 beside them
        // or y + 88 below them.
        y = layout_.use.bottom + h.scale(6);
        if (port_error_) {
            layout_.error = {column, y, inner_right, y + h.scale(18)};
            y += h.scale(22);
        }
    }
    y += h.scale(6);
    // The wording depends on TLS as well as on the settings, so paint_texts must pass the same
    // snapshot value.
    auto in_use = ports_in_use_text(*settings_, host_.snapshot().servers.tls, language);
    auto line = std::max(h.scale(18), measure_wrapped_height(h, in_use, fonts.regular12, inner_right - inner_left));
    layout_.in_use = {inner_left, y, inner_right, y + line};
    y = layout_.in_use.bottom;
    // The measured lines are kept in layout_, so painting draws exactly these and needn't build
    // them again.
    for (auto& text : port_conflict_lines(*settings_, language)) {
        // Measured before the text is moved into conflicts, after which it is no longer usable
        // here.
        auto size = std::max(h.scale(18), measure_wrapped_height(h, text, fonts.regular12, inner_right - inner_left));
        layout_.conflicts.push_back(
            {{inner_left, y + h.scale(2), inner_right, y + h.scale(2) + size}, std::move(text)});
        y += size + h.scale(2);
    }
    // Set last, because the card's height is the sum of the rows that turned out to be present.
    layout_.web_card = {left, top, right, y + h.scale(14)};
    return layout_.web_card.bottom;
}

// Lays out the two switches and the note about trust, and returns the card's bottom. It needs
// settings_ as well.
std::int32_t PortsPage::layout_https(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    auto inner_left = left + h.scale(16);
    auto inner_right = right - h.scale(16);
    layout_.https_title = {inner_left, top + h.scale(14), inner_right, top + h.scale(38)};
    auto y = layout_.https_title.bottom + h.scale(6);
    // The texts start 52 in: the track takes 40 and leaves a gap of 12.
    auto column = inner_left + h.scale(52);
    for (int which = 0; which < 2; ++which) {
        auto& row = layout_.switches[static_cast<std::size_t>(which)];
        row = place_choice_row(h, inner_left, column, inner_right, y, switch_description(h.language(), which));
        layout_.tracks[static_cast<std::size_t>(which)] = {inner_left, y + h.scale(4), inner_left + h.scale(40),
                                                           y + h.scale(24)};
        y = row.row.bottom + h.scale(4);
    }
    // The note shows when a switch is on but the authority isn't trusted yet. https_switch counts
    // pending values, so it appears as soon as a switch is clicked.
    if (settings_->ca.state != CaStatus::State::trusted && (https_switch(0) || https_switch(1))) {
        auto note = ui_text(h.language(), UiTextId::https_starts_once_browsers_trust);
        auto height = measure_wrapped_height(h, note, h.fonts().regular12, inner_right - inner_left);
        layout_.https_note = {inner_left, y, inner_right, y + height};
        y = layout_.https_note.bottom;
    }
    layout_.https_card = {left, top, right, y + h.scale(14)};
    return layout_.https_card.bottom;
}

// Lays out the authority's card: status, the buttons its state allows, and the closing text. Like
// the other cards it relies on settings_ being held.
std::int32_t PortsPage::layout_ca(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    auto inner_left = left + h.scale(16);
    auto inner_right = right - h.scale(16);
    layout_.ca_title = {inner_left, top + h.scale(14), inner_right, top + h.scale(38)};
    auto y = layout_.ca_title.bottom + h.scale(4);
    auto status = ca_status_text(*settings_, language);
    auto height = std::max(h.scale(20), measure_wrapped_height(h, status, fonts.regular13, inner_right - inner_left));
    layout_.status = {inner_left, y, inner_right, y + height};
    y = layout_.status.bottom + h.scale(8);
    // Places the buttons one after another between the card's inner edges, so a missing button
    // leaves no hole.
    ButtonFlow flow{inner_left, inner_left, inner_right, y};
    const auto& ca = settings_->ca;
    bool placed = false;
    // Remove and Trust exclude each other, and an unreadable authority gets neither. With no
    // authority yet, Trust still shows, since trust_command has one made first.
    if (ca.state == CaStatus::State::trusted) {
        layout_.remove = flow.place(h, ui_text(language, UiTextId::runtimes_remove));
        placed = true;
    } else if (ca.state != CaStatus::State::unreadable) {
        layout_.trust = flow.place(h, ui_text(language, UiTextId::trust));
        placed = true;
    }
    // Depends on the path alone, so the certificate can be opened in any state that has one.
    if (!ca.viewer.empty()) {
        layout_.open = flow.place(h, ui_text(language, UiTextId::open_certificate));
        placed = true;
    }
    // Read from flow.y, so a row change made while placing buttons counts. Without buttons no
    // space is kept and the closing text follows the status.
    if (placed)
        y = flow.y + h.scale(40);
    auto closing = ui_text(language, UiTextId::only_works_localhost_addresses_cant);
    auto closing_height = measure_wrapped_height(h, closing, fonts.regular12, inner_right - inner_left);
    layout_.closing = {inner_left, y, inner_right, y + closing_height};
    layout_.ca_card = {left, top, right, layout_.closing.bottom + h.scale(14)};
    return layout_.ca_card.bottom;
}

// Moves the real edit controls to where arrange left room for them. It has to run after
// layout_web, which fills the rectangles.
void PortsPage::place_fields()
{
    std::array<Rect, 2> rects = {layout_.http_field, layout_.https_field};
    for (std::size_t which = 0; which < 2; ++which) {
        // Layout can run before the fields are made or after they were dropped.
        if (!fields_[which])
            continue;
        const auto& rect = rects[which];
        // An empty rectangle is passed on with false, which marks the field as not shown under the
        // present choice.
        place_server_edit_line(host_, *fields_[which], rect, !rect.empty());
    }
}

// Turns the layout's rectangles into items the user can reach. The cards have no layout before the
// settings arrive, so there is nothing to place.
void PortsPage::place_items()
{
    if (!settings_)
        return;
    // The index travels as the item's sub_index, which command hands to choose; it must therefore
    // match the numbering of port_choice(), 0 to 3.
    for (std::size_t index = 0; index < layout_.choices.size(); ++index)
        place_shown(item_kind::ports_choice, layout_.choices[index].row, static_cast<std::int32_t>(index));
    place_shown(item_kind::ports_http, layout_.http_field);
    place_shown(item_kind::ports_https, layout_.https_field);
    place_shown(item_kind::ports_use, layout_.use);
    // Here sub_index is the switch number that https_switch and command expect.
    place_shown(item_kind::ports_switch, layout_.switches[0].row, 0);
    place_shown(item_kind::ports_switch, layout_.switches[1].row, 1);
    place_shown(item_kind::ports_trust, layout_.trust);
    place_shown(item_kind::ports_remove, layout_.remove);
    place_shown(item_kind::ports_open_cert, layout_.open);
    place_card("web", layout_.web_card);
    place_card("https", layout_.https_card);
    place_card("ca", layout_.ca_card);
}

// Draws the shapes: radio rows, field frames, buttons and switches. Their words are drawn by
// paint_texts from the same rectangles.
void PortsPage::paint_controls(window::Canvas& canvas)
{
    if (!settings_)
        return;
    auto& h = host_;
    const auto& palette = h.palette();
    bool connected = h.connected();
    for (std::int32_t index = 0; index < 4; ++index) {
        // Rebuilt for each row to ask the host about hover and focus; the kind and index tell the
        // rows apart.
        SettingsItem item{item_kind::ports_choice, -1, index};
        paint_radio_row(canvas, h, layout_.choices[static_cast<std::size_t>(index)], index == port_choice(),
                        h.hot(item) && connected, h.focus_ring_visible(item));
    }
    // One pixel at 96 dpi and 1.5 at 144, but never thinner than one.
    auto pen = std::max(1.0f, static_cast<float>(h.dpi()) / 96.0f);
    std::array<Rect, 2> fields = {layout_.http_field, layout_.https_field};
    for (std::size_t which = 0; which < 2; ++which) {
        if (fields[which].empty())
            continue;
        // A complaint about the ports marks both frames with a heavier border, since the two
        // numbers are checked as a pair.
        canvas.fill_round_rect_bordered(fields[which], h.scale_f(4), palette[13], palette[port_error_ ? 56 : 14],
                                        port_error_ ? h.scale_f(2) : pen);
        auto* control = fields_[which] ? fields_[which]->control() : nullptr;
        // Drawn after the frame, so the focus outline lies over the border, even one that marks a
        // complaint.
        if (control != nullptr && control->has_focus())
            canvas.stroke_round_rect(fields[which], h.scale_f(4), palette[11], h.scale_f(2));
    }
    // Worked out once for the three buttons that change something, so they turn grey together
    // while a request is out.
    bool enabled = buttons_enabled();
    for (auto kind : {item_kind::ports_use, item_kind::ports_trust, item_kind::ports_remove}) {
        SettingsItem item{kind, -1, -1};
        paint_button(canvas, h, item_rect(item), h.hot(item) && enabled, h.focus_ring_visible(item), enabled);
    }
    SettingsItem open{item_kind::ports_open_cert, -1, -1};
    // Opening the certificate needs no service, so this button is painted as enabled whatever the
    // connection.
    paint_button(canvas, h, layout_.open, h.hot(open), h.focus_ring_visible(open), true);
    for (std::int32_t which = 0; which < 2; ++which) {
        SettingsItem item{item_kind::ports_switch, -1, which};
        const auto& row = layout_.switches[static_cast<std::size_t>(which)];
        bool hot = h.hot(item) && connected;
        // The hover fill comes before the track and the focus ring, which it would otherwise
        // cover.
        if (hot)
            canvas.fill_round_rect(row.row, h.scale_f(4), palette[6]);
        paint_switch(canvas, h, layout_.tracks[static_cast<std::size_t>(which)], https_switch(which), hot, false);
        if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, row.row);
    }
}

// Writes the texts into the rectangles from arrange. Strings and fonts must match those measured
// there: a larger font here would need more lines than the rectangle holds.
void PortsPage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.title, UiTextId::ports_https);
    paint_wrapped(canvas, h, layout_.description, ui_text(language, UiTextId::where_zephrakons_web_server_listens),
                  fonts.regular12, 2);
    // Without settings there is nothing below the description but the loading line, if arrange
    // gave it room. The code after this reads settings_ freely.
    if (!settings_) {
        if (!layout_.loading.empty())
            paint_line(canvas, h, layout_.loading, ui_text(language, UiTextId::loading), fonts.regular13, 2);
        return;
    }
    paint_line(canvas, h, layout_.web_title, ui_text(language, UiTextId::web_ports), fonts.semibold14, 1);
    for (std::size_t index = 0; index < 4; ++index) {
        const auto& row = layout_.choices[index];
        paint_line(canvas, h, row.label, https_ports_text(static_cast<int>(index), language), fonts.regular14, 1);
        paint_wrapped(canvas, h, row.detail, choice_description(static_cast<int>(index)), fonts.regular12, 2);
    }
    // The button has a rectangle only when the last choice is shown, so it stands for the two
    // field labels as well.
    if (!layout_.use.empty()) {
        paint_line(canvas, h, layout_.http_label, ui_text(language, UiTextId::http_port), fonts.regular12, 2);
        paint_line(canvas, h, layout_.https_label, ui_text(language, UiTextId::https_port), fonts.regular12, 2);
        // The label changes while any counted request is out, including one about the authority or
        // a switch, not just one about ports.
        paint_button_label(canvas, h, layout_.use,
                           ui_text(language, outstanding_ > 0 ? UiTextId::changing : UiTextId::use_these_ports),
                           buttons_enabled());
    }
    if (port_error_)
        paint_line(canvas, h, layout_.error, ui_text(language, *port_error_), fonts.regular12, 56);
    paint_wrapped(canvas, h, layout_.in_use, ports_in_use_text(*settings_, host_.snapshot().servers.tls, language),
                  fonts.regular12, 2);
    for (const auto& [rect, text] : layout_.conflicts)
        paint_wrapped(canvas, h, rect, text, fonts.regular12, 38);
    paint_line(canvas, h, layout_.https_title, ui_text(language, UiTextId::ports_https_heading), fonts.semibold14, 1);
    for (int which = 0; which < 2; ++which) {
        const auto& row = layout_.switches[static_cast<std::size_t>(which)];
        paint_line(canvas, h, row.label, ui_text(language, switch_title(which)), fonts.regular14, 1);
        paint_wrapped(canvas, h, row.detail, switch_description(language, which), fonts.regular12, 2);
    }
    // Tests the rectangle instead of repeating the rule from layout_https, so the note can't be
    // painted where no room was made.
    if (!layout_.https_note.empty())
        paint_wrapped(canvas, h, layout_.https_note, ui_text(language, UiTextId::https_starts_once_browsers_trust),
                      fonts.regular12, 38);
    paint_line(canvas, h, layout_.ca_title, ui_text(language, UiTextId::zephrakons_certificate_authority),
               fonts.semibold14, 1);
    // An unreadable authority has its status painted in the colour used for the port complaint.
    bool unreadable = settings_->ca.state == CaStatus::State::unreadable;
    paint_wrapped(canvas, h, layout_.status, ca_status_text(*settings_, language), fonts.regular13,
                  unreadable ? 56 : 1);
    // At most one of Trust and Remove has a rectangle; the label of the other is handed an empty
    // one.
    paint_button_label(canvas, h, layout_.trust, ui_text(language, UiTextId::trust), buttons_enabled());
    paint_button_label(canvas, h, layout_.remove, ui_text(language, UiTextId::runtimes_remove), buttons_enabled());
    paint_button_label(canvas, h, layout_.open, ui_text(language, UiTextId::open_certificate), true);
    paint_wrapped(canvas, h, layout_.closing, ui_text(language, UiTextId::only_works_localhost_addresses_cant),
                  fonts.regular12, 2);
}

}  // namespace zephrakon::window
