#include "window/servers/database_page.h"

#include <algorithm>

#include "client/config_files.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "window/panel/php_edits.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_info.h"
#include "window/projects/runtime_info.h"
#include "window/servers/edit_line_focus.h"
#include "window/servers/php_defaults.h"
#include "window/servers/server_page_system.h"
#include "window/servers/setting_edits.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"
#include "window/worker/worker_state.h"

namespace zephrakon::window {

namespace {

constexpr std::size_t PasswordLine = 9;

std::string menu_question(UiLanguage language, const std::string& series)
{
    return ui_text_format(language, UiTextId::save_your_changes_mariadb, {series});
}

}  // namespace

DatabaseSystem real_database_system(SettingsHost& host)
{
    DatabaseSystem system;
    system.send = [&host](client::Request request) {
        RequestId id = 0;
        if (auto* worker = host.worker())
            id = worker->send(std::move(request));
        wipe_json_texts(request.params);
        return id;
    };
    system.open_file = open_in_desktop;
    system.copy_secret = [](std::string& secret) { return platform::copy_private_text(secret); };
    system.ask = [&host](const std::string& question) { return ask_leave_question(host, question); };
    system.menu = [&host](const std::vector<platform::MenuEntry>& entries, const Rect& under) {
        return server_page_menu(host, entries, under);
    };
    system.make_box = [&host](EditBox& box, std::int32_t id, KeyCallback key) {
        make_server_edit_line(host, box, id, std::move(key), LineFlow::left_to_right);
    };
    system.window_key = [&host](std::uint64_t key) { pass_key_to_window(host, key); };
    return system;
}

DatabasePage::DatabasePage(SettingsHost& host, DatabaseSystem system)
    : ServerPage(host, 4, UiTextId::database_database, "db/card/", system.ask)
    , system_(std::move(system))
{
}

DatabasePage::~DatabasePage()
{
    forget_password();
}

EditBox* DatabasePage::item_line(const SettingsItem& item) const
{
    if (item.kind == item_kind::db_port)
        return field(0);
    if (item.kind == item_kind::db_field && item.sub_index >= 0)
        return field(static_cast<std::size_t>(item.sub_index) + 1);
    return item.kind == item_kind::db_new_password ? field(PasswordLine) : nullptr;
}

EditBox* DatabasePage::field(std::size_t line) const
{
    return line < fields_.size() ? fields_[line].get() : nullptr;
}

RuntimeInfo DatabasePage::known_runtimes() const
{
    const auto& snapshot = host_.snapshot();
    if (snapshot.installed_runtimes_loaded || !runtime_list_)
        return snapshot.installed_runtimes;
    return read_installed_runtimes(*runtime_list_);
}

bool DatabasePage::runtimes_known() const
{
    return host_.snapshot().installed_runtimes_loaded || runtime_list_.has_value();
}

std::vector<std::pair<std::string, std::string>> DatabasePage::installed_versions() const
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [series, version] : installed_series_versions(known_runtimes(), "mariadb"))
        out.emplace_back(series, version);
    return out;
}

std::string DatabasePage::series_label() const
{
    for (const auto& [series, version] : installed_versions()) {
        if (series == series_)
            return "MariaDB " + version;
    }
    return "MariaDB " + series_;
}

bool DatabasePage::has_phpmyadmin() const
{
    return known_runtimes().contains("phpmyadmin");
}

void DatabasePage::on_entry()
{
    make_fields();
    auto versions = installed_versions();
    auto shown = std::find_if(versions.begin(), versions.end(), [&](const auto& row) { return row.first == series_; });
    if (shown != versions.end())
        load(series_);
    else if (!versions.empty())
        load(versions.front().first);
}

void DatabasePage::read_again()
{
    if (!series_.empty())
        load(series_);
}

void DatabasePage::drop_lines()
{
    drop_fields();
    forget_password();
}

void DatabasePage::forget_password()
{
    wipe_text(root_password_);
}

void DatabasePage::send(client::Request request, std::optional<Wait> wait)
{
    RequestId id = system_.send(std::move(request));
    if (wait)
        waits_.expect(id, *wait);
}

void DatabasePage::load(const std::string& series)
{
    series_ = series;
    refused_.clear();
    card_.reset();
    edits_ = {};
    forget_password();
    root_error_.clear();
    server_ = client::find_mariadb_server(host_.snapshot().databases, series_);
    loading_ = true;
    // Another series shown, or the same read again: only the newest card is the page's.
    waits_.forget(Wait::load);
    send(client::requests::mariadb_series(series_), Wait::load);
    if (auto* line = field(PasswordLine))
        line->set_text("");
    host_.relayout();
    host_.repaint();
}

bool DatabasePage::save()
{
    if (!card_ || edits_.empty() || saving_)
        return false;
    auto language = host_.language();
    if (port_edit_invalid(edits_)) {
        host_.show_notice(ui_text(language, UiTextId::database_port_number_rule), true);
        return false;
    }
    if (refuse_while_stopped(host_, UiTextId::couldnt_save))
        return false;
    saving_ = true;
    set_fields_readonly(true);
    host_.clear_notice();
    send(client::requests::mariadb_series_change(series_, database_change(edits_)), Wait::save);
    host_.relayout();
    host_.repaint();
    return true;
}

void DatabasePage::discard()
{
    discard_setting_edits(host_, saving_, edits_, refused_, [this] { fill_fields(); });
}

void DatabasePage::set_root_password()
{
    auto* line = field(PasswordLine);
    if (line == nullptr || !card_ || root_busy_ || !host_.connected())
        return;
    auto password = line->text();
    if (auto problem = root_password_problem(password)) {
        root_error_ = ui_text(host_.language(), *problem);
    } else {
        root_error_.clear();
        root_busy_ = true;
        host_.clear_notice();
        send(client::requests::mariadb_root_password_change(series_, password), Wait::root_set);
        line->set_text("");
    }
    wipe_text(password);
    host_.relayout();
    host_.repaint();
}

void DatabasePage::server_action(std::string_view action)
{
    if (!card_ || !host_.connected())
        return;
    auto flags = mariadb_server_flags(server_);
    bool allowed = action == "start" ? flags.can_start : action == "stop" ? flags.can_stop : flags.can_restart;
    if (!allowed)
        return;
    host_.clear_notice();
    server_.state = action == "start" ? "starting" : "stopping";
    send(client::requests::mariadb_server(series_, action), Wait::server);
    host_.relayout();
}

void DatabasePage::root_command(Wait use)
{
    if (use == Wait::root_show && !root_password_.empty()) {
        forget_password();
        host_.relayout();
        return;
    }
    if (!card_ || !host_.connected() || root_busy_)
        return;
    root_busy_ = true;
    send(client::requests::mariadb_root_password(series_), use);
    host_.relayout();
}

void DatabasePage::open_ini(bool final_ini)
{
    if (!host_.connected() || series_.empty())
        return;
    host_.clear_notice();
    send(final_ini ? client::requests::mariadb_final_ini(series_) : client::requests::mariadb_custom_ini(series_),
         final_ini ? Wait::final_ini : Wait::custom_ini);
    host_.relayout();
}

void DatabasePage::open_phpmyadmin()
{
    if (!card_ || !host_.connected() || phpmyadmin_busy_ || !has_phpmyadmin())
        return;
    phpmyadmin_busy_ = true;
    host_.clear_notice();
    send(client::requests::phpmyadmin_series_login(series_, language_code(host_.language())), Wait::phpmyadmin);
    host_.relayout();
}

void DatabasePage::command(const SettingsItem& item)
{
    bool editable = card_.has_value() && !saving_;
    switch (item.kind) {
    case item_kind::db_version:
        choose_series_menu();
        break;
    case item_kind::db_runtimes:
        host_.open_page(1);
        break;
    case item_kind::db_start:
        server_action("start");
        break;
    case item_kind::db_stop:
        server_action("stop");
        break;
    case item_kind::db_restart:
        server_action("restart");
        break;
    case item_kind::db_keep:
        if (editable) {
            toggle_db_keep_running(*card_, edits_);
            host_.relayout();
        }
        break;
    case item_kind::db_final_ini:
    case item_kind::db_edit_ini:
        open_ini(item.kind == item_kind::db_final_ini);
        break;
    case item_kind::db_reset: {
        const auto& list = mariadb_setting_list();
        if (!editable || item.sub_index < 0 || static_cast<std::size_t>(item.sub_index) >= list.size())
            break;
        auto key = std::string(list[static_cast<std::size_t>(item.sub_index)].key);
        reset_my_ini_edit(*card_, edits_, key);
        if (auto* line = field(static_cast<std::size_t>(item.sub_index) + 1))
            line->set_text(edited_my_ini_value(*card_, edits_, key));
        host_.relayout();
        break;
    }
    case item_kind::db_root_show:
        root_command(Wait::root_show);
        break;
    case item_kind::db_root_copy:
        root_command(Wait::root_copy);
        break;
    case item_kind::db_set_password:
        set_root_password();
        break;
    case item_kind::db_discard:
        discard();
        break;
    case item_kind::db_save:
        (void)save();
        break;
    case item_kind::db_phpmyadmin:
        open_phpmyadmin();
        break;
    case item_kind::db_port:
    case item_kind::db_field:
    case item_kind::db_new_password: {
        std::size_t line = item.kind == item_kind::db_port ? 0
            : item.kind == item_kind::db_new_password      ? PasswordLine
                                                           : static_cast<std::size_t>(item.sub_index + 1);
        if (auto* box = field(line); box != nullptr && box->control() != nullptr)
            box->control()->focus();
        break;
    }
    default:
        break;
    }
    host_.repaint();
}

void DatabasePage::choose_series(const std::string& series)
{
    if (series.empty() || series == series_ || saving_)
        return;
    if (ask_before(AfterSave::show_other, series))
        load(series);
}

void DatabasePage::choose_series_menu()
{
    auto versions = installed_versions();
    if (versions.empty() || saving_)
        return;
    std::vector<platform::MenuEntry> entries;
    for (std::size_t at = 0; at < versions.size(); ++at)
        entries.push_back({100 + static_cast<int>(at), "MariaDB " + versions[at].second, true,
                           versions[at].first == series_, false, nullptr});
    auto chosen = system_.menu ? system_.menu(entries, layout_.head.version) : 0;
    if (chosen < 100 || static_cast<std::size_t>(chosen - 100) >= versions.size() || host_.current_page() != number())
        return;
    choose_series(versions[static_cast<std::size_t>(chosen - 100)].first);
}

std::string DatabasePage::leave_question() const
{
    return menu_question(host_.language(), series_);
}

void DatabasePage::read_card_reply(const MethodResult& reply, bool set)
{
    auto language = host_.language();
    if (!reply.error.empty() || !reply.result) {
        if (!set) {
            loading_ = false;
            host_.show_notice(ui_text_format(language, UiTextId::couldnt_read_settings_mariadb,
                                             {reply.series, host_.ltr_text(reply.error)}),
                              true);
            return;
        }
        save_refused();
        refused_.key = problem_setting_key(reply.error, mariadb_setting_keys());
        refused_.message = refused_.key.empty() ? std::string() : reply.error;
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_save, {host_.ltr_text(reply.error)}), true);
        return;
    }
    auto card = client::read_mariadb_settings(*reply.result);
    if (!card || card->series != series_)
        return;
    server_ = card->server;
    card_ = std::move(card);
    loading_ = false;
    if (set) {
        edits_ = {};
        refused_.clear();
        host_.show_notice(card_->restarting ? ui_text_format(language, UiTextId::saved_mariadb_restarting, {series_})
                                            : std::string(ui_text(language, UiTextId::php_saved)),
                          false);
    }
    fill_fields();
    if (set)
        save_done();
}

void DatabasePage::read_root_reply(const MethodResult& reply, Wait wait)
{
    auto language = host_.language();
    if (wait == Wait::root_set) {
        if (!reply.error.empty() || !reply.result) {
            root_error_ = ui_text_format(language, UiTextId::couldnt_change_roots_password, {reply.error});
            return;
        }
        forget_password();
        root_error_.clear();
        host_.show_notice(ui_text(language, UiTextId::roots_password_was_changed_database), false);
        return;
    }
    if (!reply.error.empty() || !reply.result) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_read_roots_password, {reply.error}), true);
        return;
    }
    auto password = client::read_root_password(*reply.result);
    if (wait == Wait::root_copy) {
        if (system_.copy_secret(password))
            host_.show_notice(ui_text(language, UiTextId::roots_password_clipboard), false);
        else
            host_.show_notice(ui_text_format(language, UiTextId::main_couldnt_open, {"clipboard"}), true);
    } else {
        forget_password();
        root_password_ = password;
    }
    wipe_text(password);
}

void DatabasePage::read_ini_reply(const MethodResult& reply, bool final_ini)
{
    auto language = host_.language();
    auto path = reply.result ? client::read_config_file_path(*reply.result) : std::string();
    if (!reply.error.empty() || path.empty()) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_my_ini_file, {host_.ltr_text(reply.error)}),
                          true);
        return;
    }
    if (!system_.open_file(path)) {
        host_.show_notice(ui_text_format(language, UiTextId::couldnt_open_my_ini_file, {host_.ltr_text(path)}), true);
        return;
    }
    host_.show_notice(ui_text(language,
                              final_ini ? UiTextId::opened_in_text_editor_final_my_ini
                                        : UiTextId::opened_in_text_editor_restart_server),
                      false);
}

void DatabasePage::read_answer(Wait wait, const MethodResult& reply)
{
    switch (wait) {
    case Wait::save:
        saving_ = false;
        set_fields_readonly(false);
        break;
    case Wait::root_show:
    case Wait::root_copy:
    case Wait::root_set:
        root_busy_ = false;
        break;
    case Wait::phpmyadmin:
        // The sign-on's reply names no series; the main window opens what succeeded, this page
        // tells what failed.
        phpmyadmin_busy_ = false;
        if (!reply.error.empty())
            host_.show_notice(ui_text_format(host_.language(), UiTextId::phpmyadmin_couldnt_opened, {reply.error}),
                              true);
        return;
    case Wait::load:
    case Wait::server:
    case Wait::custom_ini:
    case Wait::final_ini:
        break;
    }
    // The series shown since has its own requests; this one's answer only ended its wait.
    if (reply.series != series_)
        return;
    switch (wait) {
    case Wait::load:
    case Wait::save:
        read_card_reply(reply, wait == Wait::save);
        break;
    case Wait::server:
        if (!reply.error.empty())
            host_.show_notice(
                ui_text_format(host_.language(), UiTextId::mariadb, {series_, host_.ltr_text(reply.error)}), true);
        else if (auto server = reply.result ? client::read_mariadb_server_reply(*reply.result) : std::nullopt)
            server_ = *server;
        break;
    case Wait::root_show:
    case Wait::root_copy:
    case Wait::root_set:
        read_root_reply(reply, wait);
        break;
    case Wait::custom_ini:
    case Wait::final_ini:
        read_ini_reply(reply, wait == Wait::final_ini);
        break;
    case Wait::phpmyadmin:
        break;
    }
}

bool DatabasePage::read_snapshot(const Snapshot& snapshot)
{
    if (snapshot.runtime_list)
        runtime_list_ = snapshot.runtime_list;
    if (!series_.empty())
        server_ = client::find_mariadb_server(snapshot.databases, series_);
    bool any = false;
    for (const auto& reply : snapshot.method_results) {
        if (auto wait = waits_.take(reply.request)) {
            read_answer(*wait, reply);
            any = true;
        }
    }
    if (shown() && series_.empty() && !loading_) {
        if (auto versions = installed_versions(); !versions.empty())
            load(versions.front().first);
    }
    return any;
}

void DatabasePage::make_fields()
{
    if (!fields_.empty())
        return;
    auto language = host_.language();
    const auto& settings = mariadb_setting_list();
    for (std::size_t line = 0; line < settings.size() + 2; ++line) {
        auto box = std::make_unique<EditBox>();
        auto id = DatabaseFieldIds + static_cast<std::int32_t>(line);
        if (system_.make_box)
            system_.make_box(*box, id, [this, id](std::uint64_t key) { return field_key(id, key); });
        std::string placeholder;
        std::string name;
        if (line == 0) {
            placeholder = ui_text(language, UiTextId::database_automatic);
            name = ui_text(language, UiTextId::database_port);
        } else if (line == PasswordLine) {
            placeholder = ui_text(language, UiTextId::at_least_8_characters);
            name = ui_text(language, UiTextId::new_password);
            box->set_masked(true);
        } else {
            placeholder = ui_text(language, UiTextId::php_default);
            name = settings[line - 1].label;
        }
        box->set_placeholder(placeholder);
        if (auto* control = box->control())
            control->set_access_name(name);
        fields_.push_back(std::move(box));
    }
    fill_fields();
}

void DatabasePage::drop_fields()
{
    // The new password's line may hold a typed password: emptied before it goes.
    if (auto* line = field(PasswordLine))
        line->set_text("");
    fields_.clear();
}

void DatabasePage::fill_fields()
{
    if (!card_ || fields_.empty())
        return;
    fields_[0]->set_text(port_text(*card_, edits_));
    const auto& settings = mariadb_setting_list();
    for (std::size_t index = 0; index < settings.size(); ++index)
        fields_[index + 1]->set_text(edited_my_ini_value(*card_, edits_, std::string(settings[index].key)));
}

void DatabasePage::set_fields_readonly(bool on)
{
    // The new password's line stays writable while the settings are saved.
    for (std::size_t line = 0; line + 1 < fields_.size(); ++line)
        fields_[line]->set_readonly(on);
}

bool DatabasePage::field_key(std::int32_t id, std::uint64_t key)
{
    if (key != platform::VK_RETURN) {
        if (system_.window_key)
            system_.window_key(key);
    } else if (id == DatabaseFieldIds + static_cast<std::int32_t>(PasswordLine)) {
        set_root_password();
    }
    return true;
}

EditBox* DatabasePage::line_of(std::int32_t control_id) const
{
    return control_id >= DatabaseFieldIds ? field(static_cast<std::size_t>(control_id - DatabaseFieldIds)) : nullptr;
}

void DatabasePage::line_changed(std::int32_t control_id, const EditBox& box)
{
    auto line = static_cast<std::size_t>(control_id - DatabaseFieldIds);
    if (line == PasswordLine) {
        if (!root_error_.empty()) {
            root_error_.clear();
            host_.relayout();
        }
        return;
    }
    if (!card_ || saving_)
        return;
    if (line == 0) {
        set_port_edit(*card_, edits_, box.text());
    } else {
        auto key = std::string(mariadb_setting_list()[line - 1].key);
        set_my_ini_edit(*card_, edits_, key, box.text());
        if (key == refused_.key) {
            refused_.clear();
        }
    }
    host_.relayout();
    host_.repaint();
}

}  // namespace zephrakon::window
