// The Apache page's two paint layers: the controls, then the texts over them.
#include <algorithm>

#include "window/firstrun/download_rows.h"
#include "window/servers/apache_page.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

void ApachePage::paint_module_cells(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    auto pen = std::max(1.0f, h.scale_f(1));
    for (std::size_t at = 0; at < layout_.cells.size(); ++at) {
        const auto* row = card_->find_module(layout_.cell_names[at]);
        if (row == nullptr)
            continue;
        const auto& cell = layout_.cells[at];
        SettingsItem item{item_kind::apache_module, -1, static_cast<std::int32_t>(at)};
        bool locked = apache_module_need(*card_, edits_, *row);
        bool on = apache_module_on(*card_, edits_, row->name);
        if (h.hot(item) && !locked)
            canvas.fill_round_rect(cell, h.scale_f(4), palette[6]);
        auto top = (cell.top + cell.bottom) / 2 - h.scale(8);
        window::Rect box{cell.left + h.scale(2), top, cell.left + h.scale(2) + h.scale(16), top + h.scale(16)};
        if (locked) {
            canvas.fill_round_rect_bordered(box, h.scale_f(3), palette[30], palette[16], pen);
            if (on)
                paint_check_mark(canvas, h, box, palette[31]);
        } else if (on) {
            canvas.fill_round_rect(box, h.scale_f(3), palette[11]);
            paint_check_mark(canvas, h, box, palette[12]);
        } else {
            canvas.fill_round_rect_bordered(box, h.scale_f(3), palette[13], palette[18], pen);
        }
        if (h.focus_ring_visible(item))
            paint_focus_ring(canvas, h, cell);
    }
}

void ApachePage::paint_controls(window::Canvas& canvas)
{
    auto& h = host_;
    const auto& palette = h.palette();
    bool connected = h.connected();
    paint_version_box(canvas, h, layout_.head, {item_kind::apache_version, -1, -1}, edits_.version.has_value());
    SettingsItem runtimes{item_kind::apache_runtimes, -1, -1};
    paint_button(canvas, h, layout_.runtimes, h.hot(runtimes) && connected, h.focus_ring_visible(runtimes), connected);
    for (const auto* box : {&layout_.refused, &layout_.problems}) {
        if (!box->empty())
            canvas.fill_round_rect(*box, h.scale_f(4), palette[55]);
    }
    if (!card_ || card_->versions.empty())
        return;
    auto pen = std::max(1.0f, h.scale_f(1));
    canvas.fill_round_rect_bordered(layout_.search, h.scale_f(4), palette[13], palette[14], pen);
    auto* control = search_box_ ? search_box_->control() : nullptr;
    if (control != nullptr && control->has_focus())
        canvas.stroke_round_rect(layout_.search, h.scale_f(4), palette[11], h.scale_f(2));
    paint_module_cells(canvas);
    SettingsItem link{item_kind::apache_more, -1, -1};
    if (!layout_.link.empty() && h.focus_ring_visible(link))
        paint_focus_ring(canvas, h, layout_.link);
    for (auto kind : {item_kind::apache_final_conf, item_kind::apache_edit_conf}) {
        SettingsItem item{kind, -1, -1};
        paint_button(canvas, h, item_rect(item), h.hot(item) && connected, h.focus_ring_visible(item), connected);
    }
    bool pending = edits_.pending();
    SettingsItem discard{item_kind::apache_discard, -1, -1};
    paint_button(canvas, h, layout_.footer.discard, h.hot(discard) && pending, h.focus_ring_visible(discard),
                 pending && !saving_);
    SettingsItem save{item_kind::apache_save, -1, -1};
    if (pending && !saving_ && connected) {
        canvas.fill_round_rect(layout_.footer.save, h.scale_f(4), palette[11]);
        if (h.focus_ring_visible(save))
            paint_focus_ring(canvas, h, layout_.footer.save);
    } else {
        paint_button(canvas, h, layout_.footer.save, false, h.focus_ring_visible(save), false);
    }
}

void ApachePage::paint_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    paint_title(canvas, h, layout_.head.title, UiTextId::apache);
    paint_wrapped(canvas, h, layout_.head.description, ui_text(language, UiTextId::shared_apache_serves_projects_using),
                  fonts.regular12, 2);
    if (card_)
        paint_version_texts(canvas, h, layout_.head, UiTextId::apache_version,
                            apache_version_label(*card_, apache_chosen_version(*card_, edits_), language), false);
    if (!layout_.runtimes.empty()) {
        paint_wrapped(canvas, h, layout_.message, ui_text(language, UiTextId::apache_isnt_installed_download_runtimes),
                      fonts.regular13, 1);
        paint_button_label(canvas, h, layout_.runtimes, ui_text(language, UiTextId::go_runtimes), true);
    } else if (!layout_.message.empty()) {
        paint_line(canvas, h, layout_.message, ui_text(language, UiTextId::loading), fonts.regular13, 2);
    }
    if (card_ && !card_->versions.empty())
        paint_body_texts(canvas);
}

void ApachePage::paint_body_texts(window::Canvas& canvas)
{
    auto& h = host_;
    auto language = h.language();
    const auto& fonts = h.fonts();
    auto boxed = [&](const window::Rect& box, UiTextId id, const std::string& filling) {
        if (box.empty())
            return;
        window::Rect inside{box.left + h.scale(12), box.top + h.scale(7), box.right - h.scale(12),
                            box.bottom - h.scale(7)};
        paint_wrapped(canvas, h, inside, ui_text_format(language, id, {h.ltr_text(filling)}), fonts.regular12, 56);
    };
    boxed(layout_.refused, UiTextId::apache_refused_these_settings_keeps, card_->refused);
    boxed(layout_.problems, UiTextId::some_apache_settings_were_skipped, join_with(card_->problems, "; "));
    paint_line(canvas, h, layout_.modules_heading, ui_text(language, UiTextId::modules), fonts.semibold14, 1);
    paint_line(canvas, h, layout_.count,
               ui_text_format(
                   language, UiTextId::apache_of_on,
                   {std::to_string(apache_modules_on_count(*card_, edits_)), std::to_string(card_->modules.size())}),
               fonts.regular12, 2);
    for (std::size_t at = 0; at < layout_.cells.size(); ++at) {
        const auto& cell = layout_.cells[at];
        const auto* row = card_->find_module(layout_.cell_names[at]);
        bool locked = row != nullptr && apache_module_need(*card_, edits_, *row);
        window::Rect name{cell.left + h.scale(26), cell.top,
                          layout_.tags[at].empty() ? cell.right : layout_.tags[at].left, cell.bottom};
        paint_line(canvas, h, name, layout_.cell_names[at], fonts.regular13, locked ? 31 : 1, true);
        paint_line(canvas, h, layout_.tags[at], layout_.tag_texts[at], fonts.regular12, 2);
    }
    std::size_t hidden = 0;
    auto shown = visible_modules(hidden).size();
    paint_wrapped(canvas, h, layout_.footnote, footnote_text(shown, hidden), fonts.regular12, 2);
    if (auto link = link_text(hidden); link && !layout_.link.empty())
        paint_line(canvas, h, layout_.link, ui_text(language, *link), fonts.regular12, 10);
    paint_line(canvas, h, layout_.conf_heading, ApacheConfName, fonts.semibold14, 1, true);
    if (layout_.conf_subtitle.top >= layout_.conf_heading.bottom)
        paint_wrapped(canvas, h, layout_.conf_subtitle, ui_text(language, UiTextId::your_own_lines_go_at),
                      fonts.regular12, 2);
    else
        paint_line(canvas, h, layout_.conf_subtitle, ui_text(language, UiTextId::your_own_lines_go_at), fonts.regular12,
                   2);
    bool connected = h.connected();
    paint_button_label(canvas, h, layout_.add_own, ui_text(language, UiTextId::add_your_own_httpd_conf), connected);
    paint_button_label(canvas, h, layout_.show_final, ui_text(language, UiTextId::show_final_httpd_conf), connected);
    if (!layout_.custom_problems.empty())
        paint_wrapped(canvas, h, layout_.custom_problems,
                      ui_text_format(language, UiTextId::some_lines_custom_conf_left,
                                     {h.ltr_text(join_with(card_->custom_problems, "; "))}),
                      fonts.regular12, 38);
    paint_wrapped(canvas, h, layout_.note, ui_text(language, UiTextId::lines_would_change_where_apache),
                  fonts.regular12, 2);
    paint_wrapped(canvas, h, layout_.footer.apply_note, apache_apply_note(*card_, language), fonts.regular12, 2);
    bool pending = edits_.pending();
    paint_button_label(canvas, h, layout_.footer.discard, ui_text(language, UiTextId::discard), pending && !saving_);
    bool can_save = pending && !saving_ && connected;
    if (!layout_.footer.save.empty())
        canvas.text_in_rect(layout_.footer.save, ui_text(language, saving_ ? UiTextId::saving : UiTextId::php_save),
                            fonts.regular13, h.palette()[can_save ? 12 : 31], TextAlign::centre, false);
}

}  // namespace zephrakon::window
