#include "window/servers/database_card.h"

#include <algorithm>

#include "core/encodings/text_direction.h"
#include "window/panel/php_card.h"
#include "window/panel/php_edits.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

std::string card_text(const DatabaseCard& card, const std::string& key)
{
    auto found = card.ini.find(key);
    return found == card.ini.end() ? std::string() : found->second;
}

std::string card_port_text(const DatabaseCard& card)
{
    return card.port > 0 ? std::to_string(card.port) : std::string();
}

bool valid_port_text(std::string_view text)
{
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    auto value = std::stoi(std::string(text));
    return value >= 1024 && value <= 65535;
}

// "1 project", "{0} projects", with or without the shared sites; empty for nobody.
std::string users_count_text(const std::vector<std::string>& used_by, UiLanguage language)
{
    auto shared = std::count(used_by.begin(), used_by.end(), "_shared") > 0;
    auto projects = static_cast<std::size_t>(
        std::count_if(used_by.begin(), used_by.end(), [](const std::string& name) { return name != "_shared"; }));
    std::string users;
    if (projects == 1)
        users = std::string(ui_text(language, UiTextId::n1_project));
    else if (projects > 1)
        users = ui_text_format(language, UiTextId::runtimes_projects, {std::to_string(projects)});
    if (!shared)
        return users;
    if (users.empty())
        return std::string(ui_text(language, UiTextId::php_shared_sites_alone));
    std::string_view arguments[] = {users};
    return fill_template(ui_text(language, UiTextId::php_shared_sites), ArgumentMarks::none, arguments);
}

// Lower case, '-' as '_', without the "loose_" prefixes my.ini allows.
std::string normal_option_name(std::string_view key)
{
    auto name = trim_blanks(key);
    for (auto& c : name) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c == '-')
            c = '_';
    }
    while (name.starts_with("loose_"))
        name.erase(0, 6);
    return name;
}

}  // namespace

const std::vector<MariaDbSetting>& mariadb_setting_list()
{
    static const std::vector<MariaDbSetting> list = {
        {"max_allowed_packet", "max_allowed_packet"},
        {"innodb_buffer_pool_size", "innodb_buffer_pool_size"},
        {"max_connections", "max_connections"},
        {"wait_timeout", "wait_timeout"},
        {"character_set_server", "character-set-server"},
        {"collation_server", "collation-server"},
        {"sql_mode", "sql_mode"},
        {"default_time_zone", "default-time-zone"},
    };
    return list;
}

std::vector<std::string> mariadb_setting_keys()
{
    std::vector<std::string> keys;
    for (const auto& setting : mariadb_setting_list())
        keys.emplace_back(setting.key);
    return keys;
}

bool edited_db_flag(const DatabaseCard& card, const DatabaseEdits& edits, const std::string& key)
{
    if (auto found = edits.ini.find(key); found != edits.ini.end())
        return found->second.has_value();
    return card.changed.contains(key);
}

std::string edited_my_ini_value(const DatabaseCard& card, const DatabaseEdits& edits, const std::string& key)
{
    if (auto found = edits.ini.find(key); found != edits.ini.end())
        return found->second.value_or("");
    return card_text(card, key);
}

void reset_my_ini_edit(const DatabaseCard& card, DatabaseEdits& edits, const std::string& key)
{
    if (card.changed.contains(key))
        edits.ini[key] = std::nullopt;
    else
        edits.ini.erase(key);
}

void set_my_ini_edit(const DatabaseCard& card, DatabaseEdits& edits, const std::string& key, std::string_view text)
{
    auto trimmed = trim_blanks(text);
    if (trimmed == card_text(card, key))
        edits.ini.erase(key);
    else if (!trimmed.empty())
        edits.ini[key] = trimmed;
    else
        reset_my_ini_edit(card, edits, key);
}

bool keep_running_value(const DatabaseCard& card, const DatabaseEdits& edits)
{
    return edits.keep_running.value_or(card.keep_running);
}

void toggle_db_keep_running(const DatabaseCard& card, DatabaseEdits& edits)
{
    bool value = !keep_running_value(card, edits);
    if (value == card.keep_running)
        edits.keep_running.reset();
    else
        edits.keep_running = value;
}

std::string port_text(const DatabaseCard& card, const DatabaseEdits& edits)
{
    return edits.port.value_or(card_port_text(card));
}

void set_port_edit(const DatabaseCard& card, DatabaseEdits& edits, std::string_view text)
{
    auto trimmed = trim_blanks(text);
    if (trimmed == card_port_text(card))
        edits.port.reset();
    else
        edits.port = trimmed;
}

bool port_edit_invalid(const DatabaseEdits& edits)
{
    return edits.port && !edits.port->empty() && !valid_port_text(*edits.port);
}

client::MariaDbChange database_change(const DatabaseEdits& edits)
{
    client::MariaDbChange change;
    change.ini = edits.ini;
    if (edits.port && edits.port->empty())
        change.port = std::optional<std::int32_t>();
    else if (edits.port && valid_port_text(*edits.port))
        change.port = std::stoi(*edits.port);
    change.keep_running = edits.keep_running;
    return change;
}

ServerButtons mariadb_server_flags(const DatabaseServer& server)
{
    if (!server.present)
        return {};
    bool running = server.state == "running";
    bool moving = running || server.state == "starting" || server.state == "stopping";
    return {!moving, running, running};
}

std::string server_status_text(const DatabaseServer& server, UiLanguage language)
{
    if (!server.present)
        return std::string(ui_text(language, UiTextId::not_ready_yet_zephrakon_sets));
    auto port = std::to_string(server.port);
    std::string text;
    if (server.state == "running") {
        text = ui_text_format(language, UiTextId::running_port, {port});
        if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
    } else if (server.state == "starting") {
        text = ui_text(language, UiTextId::starting);
    } else if (server.state == "stopping") {
        text = ui_text(language, UiTextId::stopping);
    } else if (server.state == "failed") {
        text = ui_text_format(language, UiTextId::couldnt_start, {server.error});
    } else {
        text = ui_text_format(language, UiTextId::sleeping_port_starts_when_project, {port});
    }
    if (server.port_wanted > 0)
        text += " " +
            ui_text_format(language, UiTextId::port_in_use_moved_to_other_port,
                           {std::to_string(server.port_wanted), port});
    return text;
}

std::string used_by_text(const std::vector<std::string>& names, UiLanguage language)
{
    std::string joined;
    for (const auto& name : names) {
        if (name == "_shared")
            continue;
        if (!joined.empty())
            joined += ", ";
        joined += name;
    }
    if (is_rtl(language) && !joined.empty())
        joined = core::force_ltr(joined);
    if (std::find(names.begin(), names.end(), "_shared") == names.end())
        return joined;
    if (joined.empty())
        return std::string(ui_text(language, UiTextId::php_shared_sites_alone));
    std::string_view arguments[] = {joined};
    return fill_template(ui_text(language, UiTextId::php_shared_sites), ArgumentMarks::none, arguments);
}

std::string mariadb_apply_note(const DatabaseCard& card, const DatabaseServer& server, UiLanguage language)
{
    if (card.used_by.empty() && !server.present)
        return ui_text_format(language, UiTextId::database_applies_nothing_uses, {card.series});
    if (server.state != "running" && server.state != "starting")
        return ui_text_format(language, UiTextId::applies_when_saved_mariadb_isnt, {card.series});
    auto users = users_count_text(card.used_by, language);
    auto series = is_rtl(language) ? core::force_ltr(card.series) : card.series;
    // A running server that no project lists (started by hand, or for a database tool): nothing
    // of the user's waits on its restart.
    if (users.empty())
        return ui_text_format(language, UiTextId::database_applies_nothing_uses, {card.series});
    std::string_view arguments[] = {series, users};
    return fill_template(ui_text(language, UiTextId::applies_when_saved_mariadb_restarts), ArgumentMarks::none,
                         arguments);
}

std::optional<std::string> unknown_option_note(const DatabaseCard& card, std::string_view key, UiLanguage language)
{
    auto name = normal_option_name(key);
    if (card.known_options.empty() || name.empty())
        return std::nullopt;
    for (std::string_view prefix : {"skip_", "enable_", "disable_", "maximum_"}) {
        if (name.starts_with(prefix) &&
            std::binary_search(card.known_options.begin(), card.known_options.end(), name.substr(prefix.size())))
            return std::nullopt;
    }
    auto suggestion = suggest_name(card.known_options, name);
    if (!suggestion)
        return std::nullopt;
    if (suggestion->empty())
        return ui_text_format(language, UiTextId::custom_ini_no_option_wont_start, {card.series, key});
    return ui_text_format(language, UiTextId::custom_ini_no_option_did_you_mean, {card.series, key, *suggestion});
}

std::optional<UiTextId> root_password_problem(std::string_view password)
{
    if (password.size() < 8)
        return UiTextId::password_needs_at_least_8;
    if (password.size() > 100)
        return UiTextId::password_can_have_at_most;
    if (std::any_of(password.begin(), password.end(), [](char c) {
            auto byte = static_cast<unsigned char>(c);
            return byte < 33 || byte > 126;
        }))
        return UiTextId::use_english_letters_digits_symbols;
    return std::nullopt;
}

}  // namespace zephrakon::window
