// The Folders page's layout, items and painting.
#include <algorithm>

#include "window/settings/folders_page.h"
#include "window/settings/shared_page.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

namespace {

// Indexed by button_of(), so the order must follow the item kinds: kind 51 takes entry 0 and kind
// 57 takes entry 6.
constexpr std::array<UiTextId, 9> ButtonTexts = {
    UiTextId::shared_change, UiTextId::shared_open, UiTextId::use_default,    UiTextId::shared_change,
    UiTextId::shared_open,   UiTextId::shared_open, UiTextId::clear_old_logs, UiTextId::remove_leftover_downloads,
    UiTextId::cleaning_up,
};

// Indexed by card number, which is the same in the Layout arrays, here and in place_items(): 0
// projects, 1 www, 2 data, 3 clean-up.
constexpr std::array<UiTextId, 4> CardTitles = {UiTextId::folders_projects_folder, UiTextId::www_folder_shared_sites,
                                                UiTextId::zephrakons_data_folder, UiTextId::clean_up};

// The kind must not be below folders_projects_change: the difference would be negative and the
// cast would make it a huge index.
std::size_t button_of(std::uint8_t kind)
{
    return static_cast<std::size_t>(kind - item_kind::folders_projects_change);
}

}  // namespace

// Lays out one card's title, text, path box and button row from y down, and returns the bottom of
// the button row, not of the card. With scale() leaving numbers as they are, y 100 and a text 32
// high, the title takes 114 to 136, the text 136 to 168 and the row 176 to 206. The caller's
// end_card() then closes the card at 220 and starts the next at 232.
std::int32_t FoldersPage::path_card(std::size_t card, const PageArea& area, std::int32_t y, std::string_view text,
                                    std::initializer_list<std::uint8_t> kinds)
{
    auto& h = host_;
    auto x0 = area.left + h.scale(16);
    auto x1 = area.right - h.scale(16);
    // The card has no height until end_card() sets its bottom.
    layout_.cards[card] = {area.left, y, area.right, y};
    y += h.scale(14);
    layout_.card_titles[card] = {x0, y, x1, y + h.scale(22)};
    y += h.scale(22);
    auto height = measure_wrapped_height(h, text, h.fonts().regular12, x1 - x0);
    layout_.card_texts[card] = {x0, y, x1, y + height};
    y += height + h.scale(8);
    // Buttons from the right edge leftwards, the last first.
    auto right = x1;
    // Each button ends 8 left of the one placed before it. With x1 at 500 and a label 60 wide, the
    // last button is 84 wide and spans 416 to 500, and the next one ends at 408. The std::max
    // stops a button's left edge at the card's inner margin.
    for (auto it = std::rbegin(kinds); it != std::rend(kinds); ++it) {
        auto label = ui_text(h.language(), ButtonTexts[button_of(*it)]);
        auto width = measure_width(h, label, h.fonts().regular13) + h.scale(24);
        layout_.buttons[button_of(*it)] = {std::max(x0, right - width), y, right, y + h.scale(30)};
        right = layout_.buttons[button_of(*it)].left - h.scale(8);
    }
    // The path gets what the buttons leave, but at least 40 in width. The gap to the buttons is
    // already taken off, as right was moved 8 past the last one placed.
    layout_.paths[card] = {x0, y, std::max(x0 + h.scale(40), right), y + h.scale(30)};
    return y + h.scale(30);
}

std::int32_t FoldersPage::arrange(const PageArea& area)
{
    // Clears the previous layout, so whatever isn't laid out this time keeps an empty rectangle.
    // paint_texts() relies on this to skip a card that isn't there.
    layout_ = {};
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    layout_.title = {area.left, area.top, area.right, area.top + h.scale(28)};
    auto description = ui_text(language, UiTextId::where_zephrakon_makes_projects_serves);
    auto height = measure_wrapped_height(h, description, fonts.regular12, area.right - area.left);
    layout_.description = {area.left, area.top + h.scale(28), area.right, area.top + h.scale(28) + height};
    auto y = layout_.description.bottom + h.scale(12);
    // Before the first answer there is just the loading line; cards and buttons stay empty.
    if (!folders_) {
        layout_.loading = {area.left, y, area.right, y + h.scale(24)};
        return y + h.scale(24);
    }
    // Closes a card 14 below its content and returns the top of the next, 12 further down.
    auto end_card = [&](std::size_t card, std::int32_t bottom) {
        layout_.cards[card].bottom = bottom + h.scale(14);
        return layout_.cards[card].bottom + h.scale(12);
    };
    using namespace item_kind;
    // The way back to the default is offered only when a folder of the user's own is set;
    // otherwise that button's rectangle stays empty.
    if (folders_->custom)
        y = end_card(0,
                     path_card(0, area, y, ui_text(language, UiTextId::new_projects_made_here_projects),
                               {folders_projects_change, folders_projects_open, folders_projects_default}));
    else
        y = end_card(0,
                     path_card(0, area, y, ui_text(language, UiTextId::new_projects_made_here_projects),
                               {folders_projects_change, folders_projects_open}));
    // Until the shared sites are loaded, the www card is left out and the data card moves up into
    // its place. It keeps index 2 all the same, so titles, texts and paths still line up.
    if (h.snapshot().shared.loaded) {
        auto text = ui_text_format(language, UiTextId::every_folder_opens_at_same,
                                   {shared_address_pattern(h.snapshot().shared)});
        y = end_card(1, path_card(1, area, y, text, {folders_www_change, folders_www_open}));
    }
    auto bottom =
        path_card(2, area, y, ui_text(language, UiTextId::runtimes_logs_databases_settings_cant), {folders_data_open});
    auto x0 = area.left + h.scale(16);
    auto x1 = area.right - h.scale(16);
    layout_.size_line = {x0, bottom + h.scale(6), x1, bottom + h.scale(26)};
    y = end_card(2, layout_.size_line.bottom);
    layout_.cards[3] = {area.left, y, area.right, y};
    y += h.scale(14);
    layout_.card_titles[3] = {x0, y, x1, y + h.scale(22)};
    // 22 for the title and 8 for the gap below it.
    y += h.scale(30);
    // Both buttons take the width of the longest of the three labels, so a button doesn't change
    // size when its label turns to the cleaning-up text.
    std::int32_t widest = 0;
    for (auto id : {UiTextId::clear_old_logs, UiTextId::remove_leftover_downloads, UiTextId::cleaning_up})
        widest = std::max(widest, measure_width(h, ui_text(language, id), fonts.regular13) + h.scale(24));
    // With 468 between the margins and buttons 180 wide, the texts get 468 - 180 - 12 = 276. On a
    // narrow page they keep at least 80.
    auto text_width = std::max(h.scale(80), x1 - x0 - widest - h.scale(12));
    std::array<UiTextId, 2> texts = {UiTextId::deletes_older_copies_web_servers,
                                     UiTextId::deletes_downloads_were_cut_off};
    for (std::size_t row = 0; row < 2; ++row) {
        auto& button = layout_.buttons[button_of(row == 0 ? folders_clear_logs : folders_leftovers)];
        button = {x1 - widest, y, x1, y + h.scale(30)};
        layout_.clean_titles[row] = {x0, y, x0 + text_width, y + h.scale(20)};
        auto text_height = measure_wrapped_height(h, ui_text(language, texts[row]), fonts.regular12, text_width);
        layout_.clean_texts[row] = {x0, y + h.scale(20), x0 + text_width, y + h.scale(20) + text_height};
        // The next row starts below the taller side: from y 0 the button ends at 30, but a text 32
        // high ends at 52, which puts the next row at 64.
        y = std::max(button.bottom, layout_.clean_texts[row].bottom) + h.scale(12);
    }
    auto footer = ui_text(language, UiTextId::never_removed_installed_runtimes_your);
    layout_.footer = {x0, y, x1, y + measure_wrapped_height(h, footer, fonts.regular12, x1 - x0)};
    return end_card(3, layout_.footer.bottom);
}

void FoldersPage::place_items()
{
    // Walks the kinds by number, so those from folders_projects_change to folders_leftovers must
    // stay consecutive and in the order of Layout::buttons.
    for (std::uint8_t kind = item_kind::folders_projects_change; kind <= item_kind::folders_leftovers; ++kind)
        place_shown(kind, layout_.buttons[button_of(kind)]);
    if (!folders_)
        return;
    static constexpr std::array<std::string_view, 4> Names = {"projects", "www", "data", "clean"};
    for (std::size_t card = 0; card < Names.size(); ++card)
        place_card(Names[card], layout_.cards[card]);
}

void FoldersPage::paint_controls(window::Canvas& canvas)
{
    if (!folders_)
        return;
    for (const auto& path : layout_.paths)
        paint_path_box(canvas, host_, path);
    std::vector<SettingsItem> all;
    items(all);
    // A disabled button doesn't light up under the pointer, though it can still show the focus
    // ring.
    for (const auto& item : all)
        paint_button(canvas, host_, item_rect(item), host_.hot(item) && enabled(item.kind),
                     host_.focus_ring_visible(item), enabled(item.kind));
}

void FoldersPage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.title, UiTextId::folders);
    paint_wrapped(canvas, h, layout_.description, ui_text(language, UiTextId::where_zephrakon_makes_projects_serves),
                  fonts.regular12, 2);
    if (!folders_) {
        paint_line(canvas, h, layout_.loading, ui_text(language, UiTextId::loading), fonts.regular13, 2);
        return;
    }
    // These must be the same texts arrange() measured, or the card heights won't fit what is
    // painted.
    std::array<std::string, 3> texts = {
        std::string(ui_text(language, UiTextId::new_projects_made_here_projects)),
        ui_text_format(language, UiTextId::every_folder_opens_at_same, {shared_address_pattern(h.snapshot().shared)}),
        std::string(ui_text(language, UiTextId::runtimes_logs_databases_settings_cant))};
    std::array<std::string, 3> paths = {folders_->projects_dir, www_dir(), folders_->data_dir};
    for (std::size_t card = 0; card < 4; ++card) {
        // Skips the www card while arrange() has left it out.
        if (layout_.cards[card].empty())
            continue;
        paint_line(canvas, h, layout_.card_titles[card], ui_text(language, CardTitles[card]), fonts.semibold14, 1);
        // The clean-up card has rows instead of a text and a path, and texts and paths have just
        // three entries, so it must not go further.
        if (card == 3)
            continue;
        paint_wrapped(canvas, h, layout_.card_texts[card], texts[card], fonts.regular12, 2);
        auto inset = h.scale(10);
        const auto& box = layout_.paths[card];
        paint_line(canvas, h, {box.left + inset, box.top, box.right - inset, box.bottom}, paths[card], fonts.regular13,
                   1, true);
    }
    std::vector<SettingsItem> all;
    items(all);
    for (const auto& item : all) {
        auto id = ButtonTexts[button_of(item.kind)];
        // Both clean-up buttons are off while either runs, but only the running one changes its
        // label.
        if ((item.kind == item_kind::folders_clear_logs && cleaning_ == "logs") ||
            (item.kind == item_kind::folders_leftovers && cleaning_ == "leftovers"))
            id = UiTextId::cleaning_up;
        paint_button_label(canvas, h, item_rect(item), ui_text(language, id), enabled(item.kind));
    }
    // During a reload the earlier size is still in folders_, but it isn't shown as current until
    // the answer is in.
    if (get_request_ != 0)
        paint_line(canvas, h, layout_.size_line, ui_text(language, UiTextId::working_out_how_much_space),
                   fonts.regular13, 2);
    else
        paint_line(canvas, h, layout_.size_line, folder_size_text(*folders_, language), fonts.regular13, 1);
    // Row 0 is the logs and row 1 the leftovers, in step with the rows in arrange().
    std::array<std::uint64_t, 2> bytes = {folders_->logs_bytes, folders_->leftovers_bytes};
    std::array<UiTextId, 2> row_texts = {UiTextId::deletes_older_copies_web_servers,
                                         UiTextId::deletes_downloads_were_cut_off};
    for (std::size_t row = 0; row < 2; ++row) {
        paint_line(canvas, h, layout_.clean_titles[row],
                   frees_text(bytes[row], row == 1 && folders_->installing, language), fonts.semibold13,
                   bytes[row] != 0 ? 1 : 2);
        paint_wrapped(canvas, h, layout_.clean_texts[row], ui_text(language, row_texts[row]), fonts.regular12, 2);
    }
    paint_wrapped(canvas, h, layout_.footer, ui_text(language, UiTextId::never_removed_installed_runtimes_your),
                  fonts.regular12, 2);
}

}  // namespace zephrakon::window
