#include "core/projects/project_file_edits.h"

#include <nlohmann/json.hpp>

#include "core/encodings/ascii_text.h"
#include "core/encodings/json_depth.h"
#include "core/numbers/version.h"
#include "core/php/php_settings_check.h"
#include "core/projects/project_file.h"
#include "core/projects/project_settings_check.h"
#include "core/protocol/keys.h"
#include "core/protocol/project_file_words.h"

namespace zephrakon::core {
namespace {

using nlohmann::ordered_json;
namespace keys = protocol::keys;

constexpr std::string_view OnWord = "on";
constexpr std::string_view OffWord = "off";
const std::string InvalidFileRefusal = "zephrakon.json isn't valid JSON; fix it first (zeph check shows what's wrong)";

// The file as an order-keeping object: members stay where the user put them.
std::optional<ordered_json> read_file_object(const std::string& text, std::string& error)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return ordered_json::object();
    // Too deep a file isn't parsed: writing it back would recurse once per level and grow past
    // what is read (its check says so).
    ordered_json file = json_depth_allowed(text) ? ordered_json::parse(text, nullptr, false)
                                                 : ordered_json(ordered_json::value_t::discarded);
    if (file.is_discarded() || !file.is_object()) {
        error = InvalidFileRefusal;
        return std::nullopt;
    }
    return file;
}

// The written form, refused when the file as a whole would not pass its check or could not be
// read back: the indented form of a compact file can outgrow the limit.
std::optional<std::string> finish(const ordered_json& file, std::string& error)
{
    std::string text = file.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
    if (text.size() > ProjectFileLimit) {
        error = "zephrakon.json would be larger than 64 KB after this change, so it stays as it was";
        return std::nullopt;
    }
    ConfigResult result = check_project_settings(text);
    if (!result.settings) {
        const SettingProblem& first = result.errors.front();
        error = "zephrakon.json: " + (first.key.empty() ? "" : first.key + " ") + first.message;
        return std::nullopt;
    }
    return text;
}

// The member's new JSON value; a null value means "remove the member".
std::optional<ordered_json> setting_value(RuntimeKey key, std::string_view key_text, const std::string& value,
                                          std::string& error)
{
    switch (key) {
    case RuntimeKey::php:
        if (value == protocol::NoneWord)
            return ordered_json(false);
        if (value == protocol::NewestWord)
            return ordered_json(protocol::NewestWord);
        if (auto version = normal_version_text(value))
            return ordered_json(*version);
        error = in_double_quotes(value) + " is not a version such as 8.4 or 8.4.27, nor none or newest";
        return std::nullopt;
    case RuntimeKey::node:
    case RuntimeKey::python:
        if (auto version = normal_version_text(value))
            return ordered_json(*version);
        error = in_double_quotes(value) + " is not a version such as 8.4 or 8.4.27";
        return std::nullopt;
    case RuntimeKey::database:
        if (key_text != keys::Mariadb)
            return ordered_json(value);
        if (auto version = normal_version_text(value))
            return ordered_json(std::string(protocol::MariadbEngine) + "-" + *version);
        error = in_double_quotes(value) + " is not a version such as 11.4";
        return std::nullopt;
    case RuntimeKey::web:
        if (value == protocol::ApacheWord)
            return ordered_json(protocol::ApacheWord);
        if (value == protocol::NginxWord)
            return ordered_json(nullptr);  // nginx is the default
        error = "the web server is nginx or apache, not " + in_double_quotes(value);
        return std::nullopt;
    }
    return std::nullopt;
}

std::string_view member_name(RuntimeKey key)
{
    switch (key) {
    case RuntimeKey::php:
        return keys::Php;
    case RuntimeKey::node:
        return keys::Node;
    case RuntimeKey::python:
        return keys::Python;
    case RuntimeKey::database:
        return keys::Database;
    case RuntimeKey::web:
        return keys::Web;
    }
    return keys::Php;
}

bool check_php_changes(const ExtensionChanges& extensions, const PhpIniChanges& php_ini, std::string& error)
{
    for (const auto& [name, value] : extensions) {
        if (!is_extension_name(name)) {
            error = in_double_quotes(name) + " isn't an extension name (a-z, 0-9, _)";
            return false;
        }
        if (name == "opcache") {
            error = "opcache is always on";
            return false;
        }
        if (value && *value != OnWord && *value != OffWord) {
            error =
                "an extension is \"on\", \"off\" or null (the PHP series' setting), not " + in_double_quotes(*value);
            return false;
        }
    }
    for (const auto& [name, value] : php_ini) {
        if (auto refusal = check_php_ini_name(name)) {
            error = std::move(*refusal);
            return false;
        }
        if (value) {
            if (auto refusal = check_php_ini_value(*value)) {
                error = name + ": " + *refusal;
                return false;
            }
        }
    }
    return true;
}

bool change_extensions(ordered_json& file, const ExtensionChanges& changes, std::string& error)
{
    const std::string key(keys::Extensions);
    ordered_json current = ordered_json::array();
    if (auto found = file.find(key); found != file.end() && !found->is_null()) {
        if (!found->is_array()) {
            error = "zephrakon.json's extensions isn't a list; fix it first (zeph check shows what's wrong)";
            return false;
        }
        current = *found;
    }
    ordered_json list = ordered_json::array();
    for (const auto& element : current) {
        if (element.is_string()) {
            const auto& text = element.get_ref<const std::string&>();
            std::string name = text.starts_with('-') ? text.substr(1) : text;
            if (changes.contains(name))
                continue;
        }
        list.push_back(element);
    }
    for (const auto& [name, value] : changes) {
        if (!value)
            continue;
        list.push_back(*value == OnWord ? name : "-" + name);
    }
    if (list.empty())
        file.erase(key);
    else
        file[key] = std::move(list);
    return true;
}

bool change_php_ini(ordered_json& file, const PhpIniChanges& changes, std::string& error)
{
    const std::string key(keys::PhpIni);
    ordered_json settings = ordered_json::object();
    if (auto found = file.find(key); found != file.end() && !found->is_null()) {
        if (!found->is_object()) {
            error = "zephrakon.json's php_ini isn't an object; fix it first (zeph check shows what's wrong)";
            return false;
        }
        settings = *found;
    }
    for (const auto& [name, value] : changes) {
        if (value)
            settings[name] = *value;
        else
            settings.erase(name);
    }
    if (settings.empty())
        file.erase(key);
    else
        file[key] = std::move(settings);
    return true;
}

}  // namespace

std::optional<RuntimeKey> parse_runtime_key(std::string_view key_text)
{
    if (key_text == keys::Php)
        return RuntimeKey::php;
    if (key_text == keys::Node)
        return RuntimeKey::node;
    if (key_text == keys::Python)
        return RuntimeKey::python;
    if (key_text == keys::Web)
        return RuntimeKey::web;
    if (key_text == keys::Database || key_text == keys::Mariadb)
        return RuntimeKey::database;
    return std::nullopt;
}

std::optional<std::string> apply_project_setting(const std::string& text, RuntimeKey key, std::string_view key_text,
                                                 const std::optional<std::string>& value, std::string& error)
{
    auto file = read_file_object(text, error);
    if (!file)
        return std::nullopt;
    const std::string name(member_name(key));
    if (!value) {
        file->erase(name);
        return finish(*file, error);
    }
    auto member = setting_value(key, key_text, *value, error);
    if (!member)
        return std::nullopt;
    if (member->is_null())
        file->erase(name);
    else
        (*file)[name] = std::move(*member);
    return finish(*file, error);
}

bool set_project_setting(const std::filesystem::path& project_folder, RuntimeKey key, std::string_view key_text,
                         const std::optional<std::string>& value, std::string& error)
{
    return edit_project_file(
        project_folder,
        [&](const std::string& text, std::string& refusal) {
            return apply_project_setting(text, key, key_text, value, refusal);
        },
        error);
}

std::optional<std::string> apply_project_php(const std::string& text, const ExtensionChanges& extensions,
                                             const PhpIniChanges& php_ini, std::string& error)
{
    if (!check_php_changes(extensions, php_ini, error))
        return std::nullopt;
    auto file = read_file_object(text, error);
    if (!file)
        return std::nullopt;
    if (!extensions.empty() && !change_extensions(*file, extensions, error))
        return std::nullopt;
    if (!php_ini.empty() && !change_php_ini(*file, php_ini, error))
        return std::nullopt;
    return finish(*file, error);
}

bool set_project_php(const std::filesystem::path& project_folder, const ExtensionChanges& extensions,
                     const PhpIniChanges& php_ini, std::string& error)
{
    return edit_project_file(
        project_folder,
        [&](const std::string& text, std::string& refusal) {
            return apply_project_php(text, extensions, php_ini, refusal);
        },
        error);
}

}  // namespace zephrakon::core
