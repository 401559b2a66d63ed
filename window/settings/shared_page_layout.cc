// The Shared sites page's layout, items and painting.
#include <algorithm>

#include "window/settings/shared_page.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

// Tells what the page needs most at the moment: nothing before the first loaded data, then the
// state's own line while a runtime is missing or the sites have a problem, and the address
// sentence in any other state. arrange measures this same text and paint_texts draws it, so its
// height follows the wording.
std::string SharedSitesPage::line_text() const
{
    if (!shared_.loaded)
        return {};
    if (state_.state == ProjectState::needs_download || state_.state == ProjectState::problem)
        return state_.line;
    // The folder and the address read left to right in Arabic and Kurdish too.
    return ui_text_format(host_.language(), UiTextId::every_folder_opens_at,
                          {host_.ltr_text(shown_dir()), host_.ltr_text(shared_address_pattern(shared_))});
}

// Narrower than the test in line_text: a missing download also shows the state's line, but isn't
// coloured as an error.
bool SharedSitesPage::line_is_problem() const
{
    return shared_.loaded && state_.state == ProjectState::problem;
}

// Works from the top down, each rectangle hanging on the one before, and returns the y where the
// page's content ends. A part that isn't shown keeps its empty rectangle, and place_items and the
// painting take that emptiness as the sign to skip it.
std::int32_t SharedSitesPage::arrange(const PageArea& area)
{
    // The labels and boxes below are appended, so without this reset each new arrangement would
    // add a second set, and a database card no longer shown would keep its old place.
    layout_ = {};
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto top = area.top;
    if (shared_.loaded) {
        layout_.toggle = {area.right - h.scale(40), top + h.scale(4), area.right, top + h.scale(24)};
        // The title stops 52 short of the right edge: 40 for the switch and 12 between them.
        layout_.title = {area.left, top, area.right - h.scale(52), top + h.scale(28)};
    } else {
        layout_.title = {area.left, top, area.right - h.scale(12), top + h.scale(28)};
    }
    auto line = line_text();
    auto height = measure_wrapped_height(h, line, fonts.regular12, area.right - area.left);
    layout_.line = {area.left, layout_.title.bottom + h.scale(2), area.right,
                    layout_.title.bottom + h.scale(2) + height};
    auto y = layout_.line.bottom + h.scale(12);
    // Before the data is there only the title, the line and the loading text get a place; the
    // switch, the card and the boxes stay empty.
    if (!shared_.loaded) {
        layout_.loading = {area.left, y, area.right, y + h.scale(24)};
        return y + h.scale(24);
    }
    auto left = area.left + h.scale(16);
    auto right = area.right - h.scale(16);
    layout_.heading = {left, y + h.scale(14), right, y + h.scale(32)};
    auto b = y + h.scale(36);
    auto language = h.language();
    auto open_width = measure_width(h, ui_text(language, UiTextId::shared_open), fonts.regular13) + h.scale(28);
    auto change_width = measure_width(h, ui_text(language, UiTextId::shared_change), fonts.regular13) + h.scale(28);
    // This row is filled from the right: Open at the edge, Change 8 to its left, and the path gets
    // what remains. At 100% with right = 600 and buttons 68 and 78 wide, Open spans 532 to 600,
    // Change 446 to 524, and the path ends at 438. The max calls keep left edges from passing the
    // card's own on a narrow page.
    layout_.open = {std::max(left, right - open_width), b, right, b + h.scale(32)};
    layout_.change = {std::max(left, layout_.open.left - h.scale(8) - change_width), b, layout_.open.left - h.scale(8),
                      b + h.scale(32)};
    layout_.path = {left, b, std::max(left + h.scale(40), layout_.change.left - h.scale(8)), b + h.scale(32)};
    auto g = b + h.scale(52);
    // Two columns with 16 between them, each at most 300 wide: 568 of room gives (568 - 16) / 2 =
    // 276, while 700 would give 342 and is held at 300.
    auto column = std::min((right - left - h.scale(16)) / 2, h.scale(300));
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // Even rows go left and odd ones right, so row 2 starts the second line at g + 66. Each
        // line's 66 holds a label of 16, a gap of 4, a box of 32 and 14 of space below.
        auto offset = row % 2 == 0 ? 0 : column + h.scale(16);
        auto t = g + h.scale(66) * static_cast<std::int32_t>(row / 2);
        layout_.labels.push_back({left + offset, t, left + offset + column, t + h.scale(16)});
        layout_.boxes.push_back({left + offset, t + h.scale(20), left + offset + column, t + h.scale(52)});
    }
    // Rounds up so that a last row alone in its line still gets full height: 3 rows take (3 + 1) /
    // 2 = 2 lines, 132 in all.
    y = g + h.scale(66) * static_cast<std::int32_t>((rows_.size() + 1) / 2);
    if (database_shown()) {
        // The preferred right edge is that of the second column of boxes, so the two line up
        // unless the detail needs more.
        y = layout_database_card(left, right, std::min(left + 2 * column + h.scale(16), right), y);
    }
    // y has moved on by now, so the card's top is found again from the heading, which was set 14
    // below it.
    layout_.card = {area.left, layout_.heading.top - h.scale(14), area.right, y + h.scale(14)};
    return y + h.scale(14) + h.scale(12);
}

std::int32_t SharedSitesPage::layout_database_card(std::int32_t left, std::int32_t right, std::int32_t card_right,
                                                   std::int32_t y)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto width = measure_width(h, ui_text(h.language(), UiTextId::copy_env_lines), fonts.regular13) + h.scale(24);
    // A detail too long for the card under the choice boxes stretches it to the page's width, and
    // wraps when that isn't enough either.
    auto detail = database_detail();
    // The width left for the detail when the card ends at `edge`: 12 inside each side, the button,
    // and 12 before it. With left = 0, edge = 600 and a button of 100, that is 464.
    auto room = [&](std::int32_t edge) { return edge - h.scale(12) - width - h.scale(12) - (left + h.scale(12)); };
    if (measure_width(h, detail, fonts.regular12) > room(card_right))
        card_right = right;
    // One line takes at least 18, and paint_database_texts wraps only above that. The room is held
    // at 0 because a very narrow page could make it negative.
    auto detail_height =
        std::max(h.scale(18), measure_wrapped_height(h, detail, fonts.regular12, std::max(room(card_right), 0)));
    auto& card = layout_.database_card;
    card = {left, y + h.scale(6), card_right, y + h.scale(44) + detail_height};
    auto middle = (card.top + card.bottom) / 2;
    // Centred on the card's height, so the button stays in the middle when a wrapped detail makes
    // the card taller.
    layout_.copy = {card.right - h.scale(12) - width, middle - h.scale(14), card.right - h.scale(12),
                    middle + h.scale(14)};
    layout_.database_title = {left + h.scale(12), y + h.scale(15), layout_.copy.left - h.scale(12), y + h.scale(34)};
    layout_.database_detail = {left + h.scale(12), y + h.scale(34), layout_.copy.left - h.scale(12),
                               y + h.scale(34) + detail_height};
    return card.bottom;
}

void SharedSitesPage::place_items()
{
    if (shared_.loaded)
        place_card("card", layout_.card);
    // arrange gives the switch a rectangle only with loaded data, so an empty one means that the
    // other controls have no place either.
    if (layout_.toggle.empty())
        return;
    place({item_kind::shared_switch, -1, -1}, layout_.toggle);
    place({item_kind::shared_change, -1, -1}, layout_.change);
    place({item_kind::shared_open, -1, -1}, layout_.open);
    // The item carries the row's index; paint_controls builds the same item to ask whether a box
    // is hot or focused.
    for (std::size_t row = 0; row < layout_.boxes.size(); ++row)
        place({item_kind::shared_field, -1, static_cast<std::int32_t>(row)}, layout_.boxes[row]);
    place_shown(item_kind::shared_copy_env, layout_.copy);
}

// Draws the shapes without their words, which paint_texts adds. The enabled conditions of the
// buttons are written out in both, so a change to one must be made in the other.
void SharedSitesPage::paint_controls(window::Canvas& canvas)
{
    if (!shared_.loaded)
        return;
    auto& h = host_;
    const auto& palette = h.palette();
    bool connected = h.connected();
    SettingsItem toggle{item_kind::shared_switch, -1, -1};
    paint_switch(canvas, h, layout_.toggle, shown_on(), h.hot(toggle) && connected, h.focus_ring_visible(toggle));
    paint_path_box(canvas, h, layout_.path);
    SettingsItem change{item_kind::shared_change, -1, -1};
    SettingsItem open{item_kind::shared_open, -1, -1};
    // Change is off while its picker is open, which keeps a second one from being started. Open,
    // below, stays enabled without a connection.
    bool change_enabled = connected && !picker_open_;
    paint_button(canvas, h, layout_.change, h.hot(change) && change_enabled, h.focus_ring_visible(change),
                 change_enabled);
    paint_button(canvas, h, layout_.open, h.hot(open), h.focus_ring_visible(open), true);
    // The border grows with the resolution but never gets thinner than one pixel: 96 dpi gives 1,
    // 144 dpi gives 1.5.
    auto pen = std::max(1.0f, static_cast<float>(h.dpi()) / 96.0f);
    for (std::size_t row = 0; row < layout_.boxes.size(); ++row) {
        SettingsItem item{item_kind::shared_field, -1, static_cast<std::int32_t>(row)};
        const auto& box = layout_.boxes[row];
        canvas.fill_round_rect_bordered(box, h.scale_f(4), palette[h.hot(item) && connected ? 6 : 13], palette[14],
                                        pen);
        if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, box);
        // The arrow is two strokes meeting at its lowest point, 14 in from the box's right edge
        // and 4 wide to each side. The choice's text ends 26 from that edge, so 8 stay free
        // between them.
        auto x = static_cast<float>(box.right - h.scale(14));
        auto y = static_cast<float>(box.top + box.bottom) / 2.0f;
        canvas.draw_line(x - h.scale_f(4), y - h.scale_f(2), x, y + h.scale_f(2), palette[2], h.scale_f(1.3f));
        canvas.draw_line(x, y + h.scale_f(2), x + h.scale_f(4), y - h.scale_f(2), palette[2], h.scale_f(1.3f));
    }
    if (!layout_.database_card.empty()) {
        canvas.fill_round_rect(layout_.database_card, h.scale_f(6), palette[25]);
        SettingsItem copy{item_kind::shared_copy_env, -1, -1};
        // Off from the request until its clipboard outcome is known, so that one outcome answers
        // one request.
        bool copy_enabled = connected && !copy_requested_;
        paint_button(canvas, h, layout_.copy, h.hot(copy) && copy_enabled, h.focus_ring_visible(copy), copy_enabled);
    }
}

void SharedSitesPage::paint_database_texts(window::Canvas& canvas)
{
    if (layout_.database_card.empty())
        return;
    auto& h = host_;
    auto language = h.language();
    paint_line(canvas, h, layout_.database_title, ui_text_format(language, UiTextId::main_database_name, {"www"}),
               h.fonts().semibold13, 1);
    // arrange made the rectangle taller than one line only when the measured detail needed it, so
    // the height alone tells which way to draw.
    if (layout_.database_detail.height() > h.scale(18))
        paint_wrapped(canvas, h, layout_.database_detail, database_detail(), h.fonts().regular12, 2);
    else
        paint_line(canvas, h, layout_.database_detail, database_detail(), h.fonts().regular12, 2);
    paint_button_label(canvas, h, layout_.copy, ui_text(language, UiTextId::copy_env_lines),
                       h.connected() && !copy_requested_);
}

void SharedSitesPage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.title, UiTextId::shared_shared_sites);
    paint_wrapped(canvas, h, layout_.line, line_text(), fonts.regular12, line_is_problem() ? 50 : 2);
    if (!shared_.loaded) {
        paint_line(canvas, h, layout_.loading, ui_text(language, UiTextId::loading), fonts.regular13, 2);
        return;
    }
    paint_line(canvas, h, layout_.heading, ui_text(language, UiTextId::www_folder), fonts.semibold13, 1);
    auto inset = h.scale(10);
    paint_line(canvas, h,
               {layout_.path.left + inset, layout_.path.top, layout_.path.right - inset, layout_.path.bottom},
               shown_dir(), fonts.regular13, 1, true);
    paint_button_label(canvas, h, layout_.change, ui_text(language, UiTextId::shared_change),
                       h.connected() && !picker_open_);
    paint_button_label(canvas, h, layout_.open, ui_text(language, UiTextId::shared_open), true);
    // Bounded by the boxes as well, since they date from the last arrange and rows_ may have grown
    // since. Labels and boxes are appended in pairs, so the one bound covers both.
    for (std::size_t row = 0; row < rows_.size() && row < layout_.boxes.size(); ++row) {
        paint_line(canvas, h, layout_.labels[row], rows_[row].label, fonts.regular12, 2);
        const auto& box = layout_.boxes[row];
        auto shown = shown_choice(rows_[row]);
        // An index past the choices means that none is known as chosen, and the box stays without
        // text.
        if (shown < rows_[row].choices.size())
            paint_line(canvas, h, {box.left + h.scale(8), box.top, box.right - h.scale(26), box.bottom},
                       rows_[row].choices[shown].label, fonts.regular13, 1);
    }
    paint_database_texts(canvas);
}

}  // namespace zephrakon::window
