// The Database page's layout and items: a header with the series button, then the Server, my.ini
// and Root access cards and the footer with the apply note, Discard and Save.
#include <algorithm>

#include "window/servers/database_page.h"
#include "window/servers/save_bar.h"
#include "window/servers/server_page_system.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

std::string joined(const std::vector<std::string>& list)
{
    std::string out;
    for (const auto& part : list)
        out += (out.empty() ? "" : "; ") + part;
    return out;
}

}  // namespace

std::string DatabasePage::used_by_line() const
{
    auto language = host_.language();
    return card_->used_by.empty()
        ? std::string(ui_text(language, UiTextId::no_project_uses))
        : ui_text_format(language, UiTextId::database_used_by, {used_by_text(card_->used_by, language)});
}

std::string DatabasePage::keep_hint() const
{
    auto language = host_.language();
    std::string hint(ui_text(language, UiTextId::off_sleeps_when_no_project));
    if (!card_->kept_by.empty())
        hint += " " +
            ui_text_format(language, UiTextId::kept_running_by_each_projects, {used_by_text(card_->kept_by, language)});
    return hint;
}

std::string DatabasePage::databases_line() const
{
    auto language = host_.language();
    return card_->databases.empty()
        ? std::string(ui_text(language, UiTextId::no_project_has_own_database))
        : ui_text_format(language, UiTextId::own_databases_here, {used_by_text(card_->databases, language)});
}

std::string DatabasePage::problems_text() const
{
    return ui_text_format(host_.language(), UiTextId::some_database_settings_were_skipped, {joined(card_->problems)});
}

std::string DatabasePage::custom_problems_text() const
{
    return ui_text_format(host_.language(), UiTextId::some_lines_custom_ini_left, {joined(card_->custom_problems)});
}

std::int32_t DatabasePage::arrange(const PageArea& area)
{
    layout_ = {};
    auto& h = host_;
    auto y = layout_header(area);
    auto versions = installed_versions();
    if (!card_) {
        if (versions.empty() && runtimes_known()) {
            auto text = ui_text(h.language(), UiTextId::no_mariadb_installed_yet_download);
            auto height = measure_wrapped_height(h, text, h.fonts().regular13, area.right - area.left);
            layout_.message = {area.left, y, area.right, y + height};
            auto width = measure_width(h, ui_text(h.language(), UiTextId::go_runtimes), h.fonts().regular13);
            layout_.runtimes = {area.left, y + height + h.scale(12), area.left + width + h.scale(24),
                                y + height + h.scale(42)};
            y = layout_.runtimes.bottom;
        } else if (loading_ || !runtimes_known()) {
            layout_.message = {area.left, y, area.right, y + h.scale(24)};
            y = layout_.message.bottom;
        }
        place_fields();
        return y + h.scale(8);
    }
    if (!card_->problems.empty()) {
        auto text = problems_text();
        auto height = measure_wrapped_height(h, text, h.fonts().regular12, area.right - area.left - h.scale(24));
        layout_.problems = {area.left, y, area.right, y + height + h.scale(14)};
        y = layout_.problems.bottom + h.scale(12);
    }
    y = layout_server(area.left, area.right, y) + h.scale(12);
    y = layout_ini(area.left, area.right, y) + h.scale(12);
    y = layout_root(area.left, area.right, y);
    y = layout_footer(area, y + h.scale(12));
    place_fields();
    return y;
}

std::int32_t DatabasePage::layout_header(const PageArea& area)
{
    std::vector<std::string> choices;
    for (const auto& row : installed_versions())
        choices.push_back("MariaDB " + row.second);
    layout_.head =
        layout_page_head(host_, area, ui_text(host_.language(), UiTextId::mariadb_server_every_project_shared),
                         UiTextId::php_version, choices, 170);
    return layout_.head.bottom;
}

std::int32_t DatabasePage::layout_server(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto [inner_left, inner_right, inner_width, y] = card_inside(h, left, right, top);
    auto button = [&](UiTextId id, std::int32_t end) {
        auto width = measure_width(h, ui_text(language, id), fonts.regular13) + h.scale(24);
        return Rect{end - width, y, end, y + h.scale(30)};
    };
    layout_.restart = button(UiTextId::restart, inner_right);
    layout_.stop = button(UiTextId::stop, layout_.restart.left - h.scale(8));
    layout_.start = button(UiTextId::start, layout_.stop.left - h.scale(8));
    layout_.server_title = {inner_left, y, std::max(inner_left, layout_.start.left - h.scale(12)), y + h.scale(30)};
    auto status = server_status_text(server_, language);
    auto status_height = std::max(h.scale(18), measure_wrapped_height(h, status, fonts.regular13, inner_width));
    layout_.status = {inner_left, y + h.scale(38), inner_right, y + h.scale(38) + status_height};
    y = layout_.status.bottom;
    auto used = used_by_line();
    auto used_height = std::max(h.scale(18), measure_wrapped_height(h, used, fonts.regular12, inner_width));
    layout_.used_by = {inner_left, y + h.scale(4), inner_right, y + h.scale(4) + used_height};
    y = layout_.used_by.bottom + h.scale(12);
    layout_.port_label = {inner_left, y, inner_left + h.scale(140), y + h.scale(16)};
    layout_.port_field = {inner_left, y + h.scale(20), inner_left + h.scale(140), y + h.scale(50)};
    auto keep_width = measure_width(h, ui_text(language, UiTextId::database_keep_running), fonts.regular13);
    auto keep_left = layout_.port_field.right + h.scale(24);
    layout_.keep = {keep_left, layout_.port_field.top, std::min(inner_right, keep_left + keep_width + h.scale(30)),
                    layout_.port_field.bottom};
    auto hint = keep_hint();
    auto hint_left = layout_.keep.right + h.scale(8);
    if (inner_right - hint_left < h.scale(160)) {
        auto height = measure_wrapped_height(h, hint, fonts.regular12, inner_width);
        layout_.keep_hint = {inner_left, layout_.port_field.bottom + h.scale(6), inner_right,
                             layout_.port_field.bottom + h.scale(6) + height};
        y = layout_.keep_hint.bottom;
    } else {
        auto height = measure_wrapped_height(h, hint, fonts.regular12, inner_right - hint_left);
        auto hint_top =
            std::max(layout_.port_label.top, (layout_.port_field.top + layout_.port_field.bottom - height) / 2);
        layout_.keep_hint = {hint_left, hint_top, inner_right, hint_top + height};
        y = std::max(layout_.port_field.bottom, hint_top + height);
    }
    if (edits_.port) {
        auto note = ui_text(language,
                            port_edit_invalid(edits_) ? UiTextId::database_port_number_rule
                                                      : UiTextId::projects_env_files_keep_old);
        auto height = std::max(h.scale(18), measure_wrapped_height(h, note, fonts.regular12, inner_width));
        layout_.port_note = {inner_left, y + h.scale(4), inner_right, y + h.scale(4) + height};
        y = layout_.port_note.bottom + h.scale(4);
    }
    layout_.server_card = {left, top, right, y + h.scale(14)};
    return layout_.server_card.bottom;
}

std::int32_t DatabasePage::layout_ini(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto [inner_left, inner_right, inner_width, y] = card_inside(h, left, right, top);
    layout_.ini_head = layout_ini_card_head(h, inner_left, inner_right, y, IniTexts);
    y += h.scale(42);
    const auto& settings = mariadb_setting_list();
    auto columns = std::clamp((inner_width + h.scale(12)) / h.scale(182), 1, 4);
    auto column_width = (inner_width - h.scale(12) * (columns - 1)) / columns;
    auto reset_width = measure_width(h, ui_text(language, UiTextId::php_reset), fonts.regular12) + h.scale(2);
    for (std::size_t index = 0; index < settings.size(); ++index) {
        if (std::string_view(refused_.key) == settings[index].key)
            layout_.refused = static_cast<std::int32_t>(index);
    }
    auto count = static_cast<std::int32_t>(settings.size());
    for (std::int32_t row_start = 0; row_start < count; row_start += columns) {
        bool refused_here = layout_.refused >= row_start && layout_.refused < row_start + columns;
        for (std::int32_t index = row_start; index < std::min(count, row_start + columns); ++index) {
            auto x = inner_left + (index - row_start) * (column_width + h.scale(12));
            SettingLineRects rects;
            auto label_end = x + column_width;
            if (edited_db_flag(*card_, edits_, std::string(settings[static_cast<std::size_t>(index)].key))) {
                rects.reset = {x + column_width - reset_width, y, x + column_width, y + h.scale(18)};
                label_end = rects.reset.left - h.scale(6);
            }
            rects.label = {x, y, label_end, y + h.scale(16)};
            rects.field = {x, y + h.scale(20), x + column_width, y + h.scale(50)};
            if (index == layout_.refused)
                layout_.error = {x, y + h.scale(52), inner_right, y + h.scale(70)};
            layout_.settings.push_back(rects);
        }
        y += h.scale(50) + (refused_here ? h.scale(18) : 0);
        if (row_start + columns < count)
            y += h.scale(12);
    }
    if (!card_->custom_problems.empty()) {
        auto text = custom_problems_text();
        auto height = measure_wrapped_height(h, text, fonts.regular12, inner_width - h.scale(24));
        layout_.custom_problems = {inner_left, y + h.scale(10), inner_right, y + h.scale(24) + height};
        y = layout_.custom_problems.bottom;
    }
    for (const auto& key : card_->custom_keys) {
        auto note = unknown_option_note(*card_, key, language);
        if (!note)
            continue;
        auto height = std::max(h.scale(18), measure_wrapped_height(h, *note, fonts.regular12, inner_width));
        layout_.notes.push_back({{inner_left, y + h.scale(4), inner_right, y + h.scale(4) + height}, std::move(*note)});
        y += height + h.scale(4);
    }
    auto footnote = ui_text(language, UiTextId::database_own_lines_come_after_fields);
    auto height = std::max(h.scale(18), measure_wrapped_height(h, footnote, fonts.regular12, inner_width));
    layout_.footnote = {inner_left, y + h.scale(10), inner_right, y + h.scale(10) + height};
    layout_.ini_card = {left, top, right, layout_.footnote.bottom + h.scale(14)};
    return layout_.ini_card.bottom;
}

std::int32_t DatabasePage::layout_root(std::int32_t left, std::int32_t right, std::int32_t top)
{
    auto& h = host_;
    const auto& fonts = h.fonts();
    auto language = h.language();
    auto [inner_left, inner_right, inner_width, y] = card_inside(h, left, right, top);
    auto width = [&](UiTextId id) { return measure_width(h, ui_text(language, id), fonts.regular13) + h.scale(24); };
    auto starting = ui_text_format(language, UiTextId::starting_mariadb, {series_});
    auto busy_width = std::max({width(UiTextId::database_open_phpmyadmin), width(UiTextId::opening_phpmyadmin),
                                measure_width(h, starting, fonts.regular13) + h.scale(24)});
    layout_.phpmyadmin = {std::max(inner_left, inner_right - busy_width), y, inner_right, y + h.scale(30)};
    layout_.root_title = {inner_left, y, std::max(inner_left, layout_.phpmyadmin.left - h.scale(12)), y + h.scale(30)};
    y += h.scale(34);
    if (!has_phpmyadmin()) {
        auto note = ui_text(language, UiTextId::download_phpmyadmin_settings_runtimes);
        layout_.phpmyadmin_note = {inner_left, y, inner_right,
                                   y + measure_wrapped_height(h, note, fonts.regular12, inner_width)};
        y = layout_.phpmyadmin_note.bottom + h.scale(4);
    }
    layout_.copy = {inner_right - width(UiTextId::copy), y, inner_right, y + h.scale(30)};
    auto show_width = std::max(width(UiTextId::show), width(UiTextId::hide));
    layout_.show = {layout_.copy.left - h.scale(8) - show_width, y, layout_.copy.left - h.scale(8), y + h.scale(30)};
    auto label_width = measure_width(h, ui_text(language, UiTextId::roots_password), fonts.regular12) + h.scale(2);
    layout_.password_label = {inner_left, y, std::min(inner_left + label_width, layout_.show.left - h.scale(8)),
                              y + h.scale(30)};
    layout_.password_value = {layout_.password_label.right + h.scale(12), y, layout_.show.left - h.scale(12),
                              y + h.scale(30)};
    y += h.scale(42);
    layout_.new_label = {inner_left, y, inner_right, y + h.scale(16)};
    y += h.scale(20);
    auto set_width = width(UiTextId::set_password);
    auto field_width = std::min(h.scale(240), std::max(h.scale(100), inner_width - set_width - h.scale(8)));
    layout_.new_field = {inner_left, y, inner_left + field_width, y + h.scale(30)};
    layout_.set_password = {layout_.new_field.right + h.scale(8), y, layout_.new_field.right + h.scale(8) + set_width,
                            y + h.scale(30)};
    y += h.scale(30);
    if (!root_error_.empty()) {
        auto height = std::max(h.scale(18), measure_wrapped_height(h, root_error_, fonts.regular12, inner_width));
        layout_.root_error = {inner_left, y + h.scale(2), inner_right, y + h.scale(2) + height};
        y = layout_.root_error.bottom;
    }
    y += h.scale(12);
    auto note = ui_text(language, UiTextId::root_can_do_anything_mariadb);
    layout_.root_note = {inner_left, y, inner_right, y + measure_wrapped_height(h, note, fonts.regular12, inner_width)};
    auto databases = databases_line();
    auto height = std::max(h.scale(18), measure_wrapped_height(h, databases, fonts.regular12, inner_width));
    layout_.databases = {inner_left, layout_.root_note.bottom + h.scale(4), inner_right,
                         layout_.root_note.bottom + h.scale(4) + height};
    layout_.root_card = {left, top, right, layout_.databases.bottom + h.scale(14)};
    return layout_.root_card.bottom;
}

std::int32_t DatabasePage::layout_footer(const PageArea& area, std::int32_t top)
{
    auto note = mariadb_apply_note(*card_, server_, host_.language());
    auto bar = layout_save_bar(host_, area.left, area.right, note, [&](std::int32_t) { return top; });
    layout_.footer = bar;
    return bar.bottom;
}

void DatabasePage::place_fields()
{
    if (fields_.empty())
        return;
    auto place = [&](std::size_t line, const Rect& rect) {
        if (auto* box = field(line))
            place_server_edit_line(host_, *box, rect, card_.has_value() && !rect.empty());
    };
    place(0, layout_.port_field);
    for (std::size_t index = 0; index + 2 < fields_.size(); ++index)
        place(index + 1, index < layout_.settings.size() ? layout_.settings[index].field : Rect{});
    place(fields_.size() - 1, layout_.new_field);
}

void DatabasePage::place_items()
{
    place_shown(item_kind::db_version, layout_.head.version);
    place_shown(item_kind::db_runtimes, layout_.runtimes);
    if (!card_)
        return;
    place_shown(item_kind::db_start, layout_.start);
    place_shown(item_kind::db_stop, layout_.stop);
    place_shown(item_kind::db_restart, layout_.restart);
    place_shown(item_kind::db_port, layout_.port_field);
    place_shown(item_kind::db_keep, layout_.keep);
    place_shown(item_kind::db_final_ini, layout_.ini_head.final_ini);
    place_shown(item_kind::db_edit_ini, layout_.ini_head.edit_ini);
    for (std::size_t index = 0; index < layout_.settings.size(); ++index) {
        place_shown(item_kind::db_field, layout_.settings[index].field, static_cast<std::int32_t>(index));
        place_shown(item_kind::db_reset, layout_.settings[index].reset, static_cast<std::int32_t>(index));
    }
    place_shown(item_kind::db_phpmyadmin, layout_.phpmyadmin);
    place_shown(item_kind::db_root_show, layout_.show);
    place_shown(item_kind::db_root_copy, layout_.copy);
    place_shown(item_kind::db_new_password, layout_.new_field);
    place_shown(item_kind::db_set_password, layout_.set_password);
    place_shown(item_kind::db_discard, layout_.footer.discard);
    place_shown(item_kind::db_save, layout_.footer.save);
    place_card("server", layout_.server_card);
    place_card("ini", layout_.ini_card);
    place_card("root", layout_.root_card);
}

}  // namespace zephrakon::window
