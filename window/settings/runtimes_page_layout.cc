// The Runtimes page's layout, items and painting.
#include <algorithm>

#include "window/settings/runtimes_page.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using window::Rect;

std::int32_t RuntimesPage::layout(const PageArea& area)
{
    layout_ = {};
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    auto check = ui_text(language, checking_ ? UiTextId::checking : UiTextId::check_updates);
    auto check_width = measure_width(h, check, fonts.regular13) + h.scale(24);
    layout_.check = {area.right - check_width, area.top, area.right, area.top + h.scale(30)};
    layout_.title = {area.left, area.top, layout_.check.left - h.scale(12), area.top + h.scale(28)};
    auto height = measure_wrapped_height(h, model_.intro, fonts.regular12, area.right - area.left);
    layout_.intro = {area.left, area.top + h.scale(34), area.right, area.top + h.scale(34) + height};
    auto y = layout_.intro.bottom + h.scale(12);
    if (!loaded_) {
        layout_.loading = {area.left, y, area.right, y + h.scale(24)};
        return y + h.scale(24);
    }
    auto x0 = area.left + h.scale(16);
    auto x1 = area.right - h.scale(16);
    std::int32_t widest = 0;
    for (auto id :
         {UiTextId::runtimes_download, UiTextId::runtimes_remove, UiTextId::update_cancel, UiTextId::starting})
        widest = std::max(widest, measure_width(h, ui_text(language, id), fonts.regular13) + h.scale(24));
    for (const auto& group : model_.groups) {
        Rect card{area.left, y, area.right, y};
        Rect picker;
        if (!group.default_options.empty())
            picker = {std::max(x0 + h.scale(120), x1 - h.scale(220)), y + h.scale(10), x1, y + h.scale(40)};
        layout_.pickers.push_back(picker);
        layout_.card_titles.push_back(
            {x0, y + h.scale(14), picker.empty() ? x1 : picker.left - h.scale(12), y + h.scale(36)});
        auto c = y + h.scale(42);
        std::vector<RowRects> rows;
        for (std::size_t at = 0; at < group.rows.size(); ++at) {
            RowRects rects;
            rects.row = {x0 - h.scale(6), c, x1, c + h.scale(44)};
            rects.button = {x1 - widest, c + h.scale(7), x1, c + h.scale(37)};
            rects.label = {x0, c + h.scale(4), rects.button.left - h.scale(12), c + h.scale(24)};
            rects.status = {x0, c + h.scale(24), rects.button.left - h.scale(12), c + h.scale(40)};
            const auto* job = find_download_job(group.rows[at], downloads_);
            if (job != nullptr && download_fraction(*job)) {
                rects.progress = {x0, c + h.scale(44), rects.button.left - h.scale(12), c + h.scale(48)};
                rects.row.bottom = c + h.scale(52);
            }
            c = rects.row.bottom + h.scale(2);
            rows.push_back(rects);
        }
        card.bottom = c + h.scale(10);
        layout_.cards.push_back(card);
        layout_.rows.push_back(std::move(rows));
        y = card.bottom + h.scale(12);
    }
    return y;
}

void RuntimesPage::items(std::vector<SettingsItem>& out) const
{
    out.push_back({item_kind::runtimes_check, -1, -1});
    for (std::size_t group = 0; group < model_.groups.size() && group < layout_.rows.size(); ++group) {
        if (!layout_.pickers[group].empty())
            out.push_back({item_kind::runtimes_picker, static_cast<std::int32_t>(group), -1});
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < rows.size() && at < layout_.rows[group].size(); ++at) {
            if (button_kind(rows[at]) != ButtonKind::none)
                out.push_back(
                    {item_kind::runtimes_button, static_cast<std::int32_t>(group), static_cast<std::int32_t>(at)});
        }
    }
}

Rect RuntimesPage::item_rect(const SettingsItem& item) const
{
    if (item.kind == item_kind::runtimes_check)
        return layout_.check;
    if (item.kind == item_kind::runtimes_picker)
        return item.index >= 0 && static_cast<std::size_t>(item.index) < layout_.pickers.size()
            ? layout_.pickers[static_cast<std::size_t>(item.index)]
            : Rect{};
    if (row_of(item) == nullptr || static_cast<std::size_t>(item.index) >= layout_.rows.size())
        return {};
    const auto& rows = layout_.rows[static_cast<std::size_t>(item.index)];
    auto at = static_cast<std::size_t>(item.sub_index);
    return at < rows.size() ? rows[at].button : Rect{};
}

void RuntimesPage::paint_shapes(window::Canvas& canvas)
{
    auto& h = host_;
    SettingsItem check{item_kind::runtimes_check, -1, -1};
    bool can_check = h.connected() && !checking_;
    paint_button(canvas, h, layout_.check, h.hot(check) && can_check, h.focus_ring_visible(check), can_check);
    for (const auto& card : layout_.cards)
        paint_card(canvas, h, card);
    const auto& palette = h.palette();
    auto pen = std::max(1.0f, static_cast<float>(h.dpi()) / 96.0f);
    for (std::size_t group = 0; group < layout_.pickers.size(); ++group) {
        const auto& box = layout_.pickers[group];
        if (box.empty())
            continue;
        SettingsItem item{item_kind::runtimes_picker, static_cast<std::int32_t>(group), -1};
        canvas.fill_round_rect_bordered(box, h.scale_f(4), palette[h.hot(item) && h.connected() ? 6 : 13], palette[14],
                                        pen);
        if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, box);
    }
    for (std::size_t group = 0; group < layout_.rows.size(); ++group) {
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < layout_.rows[group].size(); ++at) {
            const auto& rects = layout_.rows[group][at];
            SettingsItem item{item_kind::runtimes_button, static_cast<std::int32_t>(group),
                              static_cast<std::int32_t>(at)};
            auto kind = button_kind(rows[at]);
            if (kind != ButtonKind::none)
                paint_button(canvas, h, rects.button, h.hot(item), h.focus_ring_visible(item),
                             kind != ButtonKind::busy && kind != ButtonKind::remove_blocked && h.connected());
            const auto* job = find_download_job(rows[at], downloads_);
            auto fraction = job != nullptr ? download_fraction(*job) : std::nullopt;
            if (fraction && !rects.progress.empty()) {
                canvas.fill_round_rect(rects.progress, h.scale_f(2), palette[5]);
                Rect done = rects.progress;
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
    paint_wrapped(canvas, h, layout_.intro, model_.intro, fonts.regular12, 2);
    if (!loaded_) {
        paint_line(canvas, h, layout_.loading, ui_text(language, UiTextId::loading), fonts.regular13, 2);
        return;
    }
    for (std::size_t group = 0; group < layout_.rows.size(); ++group) {
        const auto& card = model_.groups[group];
        paint_line(canvas, h, layout_.card_titles[group], card.title, fonts.semibold14, 1);
        const auto& box = layout_.pickers[group];
        auto shown = shown_default(card);
        if (!box.empty() && shown < card.default_options.size())
            paint_line(canvas, h, {box.left + h.scale(8), box.top, box.right - h.scale(8), box.bottom},
                       std::string(ui_text(language, UiTextId::runtimes_default)) + ": " +
                           card.default_options[shown].text,
                       fonts.regular13, 1);
        const auto& rows = model_.groups[group].rows;
        for (std::size_t at = 0; at < layout_.rows[group].size(); ++at) {
            const auto& rects = layout_.rows[group][at];
            paint_line(canvas, h, rects.label, rows[at].label, fonts.regular14, 1, true);
            paint_line(canvas, h, rects.status, status_text(rows[at]), fonts.regular12, 2);
            auto kind = button_kind(rows[at]);
            if (kind != ButtonKind::none)
                paint_button_label(canvas, h, rects.button, button_text(kind),
                                   kind != ButtonKind::busy && kind != ButtonKind::remove_blocked && h.connected());
        }
    }
}

}  // namespace zephrakon::window
