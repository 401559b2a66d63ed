/*
 * Applies changes of settings to the text of zephrakon.json. The apply functions work on text
 * alone: they parse it into an object that keeps its member order, change the members concerned
 * and pass it to finish, which writes it out and checks the whole file. The set functions run the
 * same work through edit_project_file, which reads and replaces the file on disk. A refusal at any
 * step ends the change, so no half-changed text is written.
 */
#include "core/projects/project_file_edits.h"

#include <nlohmann/json.hpp>

#include "base/encodings/json_members.h"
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
base::Result<ordered_json> read_file_object(const std::string& text)
{
    // A missing file arrives as empty text, so blank text starts a new object instead of being
    // refused as invalid JSON.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return ordered_json::object();
    // Too deep a file isn't parsed: writing it back would recurse once per level and grow past
    // what is read (its check says so).
    ordered_json file = json_depth_allowed(text) ? ordered_json::parse(text, nullptr, false)
                                                 : ordered_json(ordered_json::value_t::discarded);
    // Parsing is told not to throw and gives a discarded value for bad JSON; a text too deep to
    // parse is given the same value, so both meet one refusal. A valid list or number is refused
    // too, since members can't be set on it.
    if (file.is_discarded() || !file.is_object())
        return base::failed(InvalidFileRefusal);
    return file;
}

// The written form, refused when the file as a whole would not pass its check or could not be
// read back: the indented form of a compact file can outgrow the limit.
base::Result<std::string> finish(const ordered_json& file)
{
    // The whole file is written anew with two-space indents, so the user's own spacing isn't kept,
    // only the order of members. Invalid UTF-8 is replaced, as the dump would otherwise throw.
    std::string text = file.dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
    // Measured with the final line break: 65536 bytes pass, 65537 don't.
    if (text.size() > ProjectFileLimit)
        return base::failed("zephrakon.json would be larger than 64 KB after this change, so it stays as it was");
    // The check covers the whole file, so a problem in a member this change didn't touch refuses
    // it as well. Only the first problem is reported, with its key in front when it has one.
    ConfigResult result = check_project_settings(text);
    if (!result.settings) {
        const SettingProblem& first = result.errors.front();
        return base::failed("zephrakon.json: " + (first.key.empty() ? "" : first.key + " ") + first.message);
    }
    return text;
}

// The member's new JSON value; a null value means "remove the member".
base::Result<ordered_json> setting_value(RuntimeKey key, std::string_view key_text, const std::string& value)
{
    switch (key) {
    case RuntimeKey::php:
        // "none" is stored as the JSON value false, not as a word.
        if (value == protocol::NoneWord)
            return ordered_json(false);
        if (value == protocol::NewestWord)
            return ordered_json(protocol::NewestWord);
        if (auto version = normal_version_text(value))
            return ordered_json(*version);
        return base::failed(in_double_quotes(value) + " is not a version such as 8.4 or 8.4.27, nor none or newest");
    case RuntimeKey::node:
    case RuntimeKey::python:
        if (auto version = normal_version_text(value))
            return ordered_json(*version);
        return base::failed(in_double_quotes(value) + " is not a version such as 8.4 or 8.4.27");
    case RuntimeKey::database:
        // Under the key "database" the value is taken as it stands and left to the check in
        // finish. Under "mariadb" it is a bare version that gets the engine in front: 11.4 is
        // stored as the engine's word, a dash and 11.4.
        if (key_text != keys::Mariadb)
            return ordered_json(value);
        if (auto version = normal_version_text(value))
            return ordered_json(std::string(protocol::MariadbEngine) + "-" + *version);
        return base::failed(in_double_quotes(value) + " is not a version such as 11.4");
    case RuntimeKey::web:
        if (value == protocol::ApacheWord)
            return ordered_json(protocol::ApacheWord);
        // The default is stored by leaving the member out, so choosing nginx removes an earlier
        // "apache".
        if (value == protocol::NginxWord)
            return ordered_json(nullptr);  // nginx is the default
        return base::failed("the web server is nginx or apache, not " + in_double_quotes(value));
    }
    // Reached only for a value outside the enumeration; each case above returns.
    return base::failed(std::string());
}

// Both spellings of the database key lead to the one "database" member, so setting either replaces
// what the other wrote.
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

// Looks at the changes alone, before the file is parsed, so one bad entry refuses the whole set.
// An entry without a value asks for removal and needs only a good name.
base::Result<void> check_php_changes(const ExtensionChanges& extensions, const PhpIniChanges& php_ini)
{
    for (const auto& [name, value] : extensions) {
        if (!is_extension_name(name))
            return base::failed(in_double_quotes(name) + " isn't an extension name (a-z, 0-9, _)");
        // Refused whatever the value, removal included.
        if (name == "opcache")
            return base::failed("opcache is always on");
        if (value && *value != OnWord && *value != OffWord)
            return base::failed("an extension is \"on\", \"off\" or null (the PHP series' setting), not " +
                                in_double_quotes(*value));
    }
    for (const auto& [name, value] : php_ini) {
        if (auto refusal = check_php_ini_name(name))
            return base::failed(std::move(*refusal));
        if (value) {
            if (auto refusal = check_php_ini_value(*value))
                return base::failed(name + ": " + *refusal);
        }
    }
    return base::succeeded();
}

// Changed names are taken out of the list and then added at its end, a leading '-' meaning off.
// With ["-xdebug", "gd"], turning xdebug on gives ["gd", "xdebug"]; a change of gd without a value
// gives ["-xdebug"].
base::Result<void> change_extensions(ordered_json& file, const ExtensionChanges& changes)
{
    const std::string key(keys::Extensions);
    ordered_json current = ordered_json::array();
    // A null member is treated like a missing one and starts from an empty list.
    if (const auto* found = base::member(file, key); found != nullptr && !found->is_null()) {
        if (!found->is_array())
            return base::failed(
                "zephrakon.json's extensions isn't a list; fix it first (zeph check shows what's wrong)");
        current = *found;
    }
    ordered_json list = ordered_json::array();
    for (const auto& element : current) {
        if (element.is_string()) {
            const auto& text = element.get_ref<const std::string&>();
            // The sign is stripped so that "gd" and "-gd" count as the same extension; otherwise
            // both could end up in the list.
            std::string name = text.starts_with('-') ? text.substr(1) : text;
            if (changes.contains(name))
                continue;
        }
        // Elements that aren't strings are kept, so the user's content isn't dropped silently;
        // finish checks the result.
        list.push_back(element);
    }
    for (const auto& [name, value] : changes) {
        if (!value)
            continue;
        list.push_back(*value == OnWord ? name : "-" + name);
    }
    // An emptied list is removed instead of being left as []. Erasing a key that isn't there does
    // nothing.
    if (list.empty())
        file.erase(key);
    else
        file[key] = std::move(list);
    return base::succeeded();
}

// Unlike the extensions, a setting that is already there keeps its place and gets the new value;
// new ones go to the end. Values are stored as JSON strings, even those that look like numbers.
base::Result<void> change_php_ini(ordered_json& file, const PhpIniChanges& changes)
{
    const std::string key(keys::PhpIni);
    ordered_json settings = ordered_json::object();
    if (const auto* found = base::member(file, key); found != nullptr && !found->is_null()) {
        if (!found->is_object())
            return base::failed(
                "zephrakon.json's php_ini isn't an object; fix it first (zeph check shows what's wrong)");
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
    return base::succeeded();
}

}  // namespace

// "database" and "mariadb" give the same key, so the caller must keep the original text and pass
// it on: setting_value needs it to tell a bare version from a full value.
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

base::Result<std::string> apply_project_setting(const std::string& text, RuntimeKey key, std::string_view key_text,
                                                const std::optional<std::string>& value)
{
    ZEPH_TRY(auto file, read_file_object(text));
    const std::string name(member_name(key));
    // No value means "back to the default": the member is removed, and the rest of the file is
    // still checked and rewritten.
    if (!value) {
        file.erase(name);
        return finish(file);
    }
    ZEPH_TRY(auto member, setting_value(key, key_text, *value));
    if (member.is_null())
        file.erase(name);
    else
        (file)[name] = std::move(member);
    return finish(file);
}

base::Result<void> set_project_setting(const std::filesystem::path& project_folder, RuntimeKey key,
                                       std::string_view key_text, const std::optional<std::string>& value)
{
    // The lambda refers to this call's arguments, which works because the edit runs it before
    // returning.
    return edit_project_file(
        project_folder, [&](const std::string& text) { return apply_project_setting(text, key, key_text, value); });
}

base::Result<std::string> apply_project_php(const std::string& text, const ExtensionChanges& extensions,
                                            const PhpIniChanges& php_ini)
{
    // Comes first, so a bad name or value is reported even when the file itself is broken.
    ZEPH_TRY_VOID(check_php_changes(extensions, php_ini));
    ZEPH_TRY(auto file, read_file_object(text));
    // An empty set of changes leaves its member alone, whatever form it has, until the check in
    // finish.
    if (!extensions.empty()) {
        ZEPH_TRY_VOID(change_extensions(file, extensions));
    }
    if (!php_ini.empty()) {
        ZEPH_TRY_VOID(change_php_ini(file, php_ini));
    }
    return finish(file);
}

base::Result<void> set_project_php(const std::filesystem::path& project_folder, const ExtensionChanges& extensions,
                                   const PhpIniChanges& php_ini)
{
    // Both kinds of change go into one edit, so the file gets them together or not at all.
    return edit_project_file(project_folder,
                             [&](const std::string& text) { return apply_project_php(text, extensions, php_ini); });
}

}  // namespace zephrakon::core
