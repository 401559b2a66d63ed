/*
 * Turns the text of a project's zephrakon.json into a ConfigResult. The nesting depth is checked
 * on the raw text first, then the text is parsed, and a Checker goes through the members of the
 * resulting object. A failure before that last stage ends the check with one error for the whole
 * file, while the Checker carries on past a bad member, so one pass can report several problems.
 * It fills its own ProjectSettings and hands them over only when no error was recorded; warnings
 * alone don't hold them back.
 */
#include "core/projects/project_settings_check.h"

#include <array>
#include <set>
#include <string>

#include "base/encodings/json_members.h"
#include "core/encodings/ascii_text.h"
#include "core/encodings/json_depth.h"
#include "core/encodings/json_text.h"
#include "core/numbers/version.h"
#include "core/php/php_settings_check.h"
#include "core/projects/relative_folder.h"
#include "core/protocol/keys.h"
#include "core/protocol/project_file_words.h"

namespace zephrakon::core {
namespace {

using nlohmann::json;
namespace keys = protocol::keys;

constexpr std::size_t MaxCommandLength = 1000;

// Must list the same members that Checker::run looks up: one missing here would be read and yet
// reported as ignored. The array's size has to match too, since a spare element would be an empty
// name and make a member called "" count as known.
constexpr std::array<std::string_view, 9> KnownMembers = {
    keys::Php,  keys::Node,       keys::Python,  keys::Database, keys::Web,
    keys::Root, keys::Extensions, keys::Command, keys::PhpIni,
};

bool is_known_member(std::string_view name)
{
    for (std::string_view known : KnownMembers)
        if (known == name)
            return true;
    return false;
}

// The member's value, or nothing when it is absent or null: both leave the field at its default.
const json* set_member(const json& file, std::string_view name)
{
    const json* found = base::member(file, name);
    return found != nullptr && !found->is_null() ? found : nullptr;
}

class Checker {
public:
    explicit Checker(ConfigResult& result)
        : result_(result)
    {
    }

    void run(const json& file)
    {
        // An unknown member gives a warning, not an error, so a file with extra or misspelt
        // members can still yield settings.
        for (const auto& [name, value] : file.items())
            if (!is_known_member(name))
                warn(name, "is not a Zephrakon setting and is ignored");
        if (const json* value = set_member(file, keys::Php))
            check_php(*value);
        if (const json* value = set_member(file, keys::Node))
            settings_.node = check_runtime_version(keys::Node, *value);
        if (const json* value = set_member(file, keys::Python))
            settings_.python = check_runtime_version(keys::Python, *value);
        if (const json* value = set_member(file, keys::Database))
            check_database(*value);
        if (const json* value = set_member(file, keys::Web))
            check_web(*value);
        if (const json* value = set_member(file, keys::Root))
            check_root(*value);
        if (const json* value = set_member(file, keys::Extensions))
            check_extensions(*value);
        if (const json* value = set_member(file, keys::PhpIni))
            check_php_ini(*value);
        if (const json* value = set_member(file, keys::Command))
            check_command(*value);
        if (result_.errors.empty())
            result_.settings = std::move(settings_);
    }

private:
    void warn(std::string key, std::string message)
    {
        result_.warnings.push_back({std::move(key), std::move(message)});
    }
    void fail(std::string key, std::string message) { result_.errors.push_back({std::move(key), std::move(message)}); }

    // Unlike node and python, php takes more than a version: false means no PHP, and the word for
    // the newest one sets php_choice. In both cases settings_.php stays empty, so php_choice has
    // to be read along with it.
    void check_php(const json& value)
    {
        const std::string key(keys::Php);
        if (value.is_boolean()) {
            if (value.get<bool>())
                fail(key, "can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true");
            else
                settings_.php_choice = PhpChoice::none;
            return;
        }
        if (!value.is_string()) {
            fail(key, "must be a version in quotes such as \"8.2\", \"newest\", or false for no PHP");
            return;
        }
        const auto& text = value.get_ref<const std::string&>();
        if (text == protocol::NewestWord) {
            settings_.php_choice = PhpChoice::newest;
            return;
        }
        if (auto version = normal_version_text(text)) {
            settings_.php = std::move(version);
            return;
        }
        fail(key,
             in_double_quotes(text) +
                 " is not a version such as \"8.2\" or \"8.2.27\" (or \"newest\", or false for no PHP)");
    }

    std::optional<std::string> check_runtime_version(std::string_view key, const json& value)
    {
        // A bare number is refused because it would lose digits: 3.10 would arrive as 3.1, a
        // different version.
        if (!value.is_string()) {
            fail(std::string(key), "must be a version in quotes, such as \"8.2\"");
            return std::nullopt;
        }
        const auto& text = value.get_ref<const std::string&>();
        auto version = normal_version_text(text);
        if (!version)
            fail(std::string(key), in_double_quotes(text) + " is not a version such as \"8.2\" or \"8.2.27\"");
        return version;
    }

    void check_database(const json& value)
    {
        const std::string key(keys::Database);
        if (!value.is_string()) {
            fail(key, "must be text such as \"mariadb-11.4\"");
            return;
        }
        const auto& text = value.get_ref<const std::string&>();
        // With "mariadb-11.4" the dash is at 7, which gives the engine mariadb and the version
        // 11.4. Without a dash, find returns npos and substr(0, npos) takes the whole text, so
        // plain "mariadb" passes the engine test and is then told that a version is missing. Case
        // is ignored for the engine, so "MariaDB-11.4" passes that test too.
        std::size_t dash = text.find('-');
        if (ascii_lower(text.substr(0, dash)) != protocol::MariadbEngine) {
            fail(key, in_double_quotes(text) + " isn't available; use MariaDB, such as \"mariadb-11.4\"");
            return;
        }
        if (dash == std::string::npos) {
            fail(key, in_double_quotes(text) + " needs a version, such as \"mariadb-11.4\"");
            return;
        }
        std::string version_part = text.substr(dash + 1);
        auto series = normal_version_text(version_part);
        if (!series) {
            fail(key, in_double_quotes(version_part) + " is not a version such as \"11.4\"");
            return;
        }
        // The engine is stored from the constant, not from the file, so a text written in another
        // case still compares equal.
        settings_.database = DatabaseChoice{std::string(protocol::MariadbEngine), std::move(*series)};
    }

    void check_web(const json& value)
    {
        // A json value equals a text only when it is a string of exactly those bytes, so numbers,
        // lists and "Nginx" all end in the refusal.
        if (value == protocol::NginxWord)
            settings_.web = WebServer::nginx;
        else if (value == protocol::ApacheWord)
            settings_.web = WebServer::apache;
        else
            fail(std::string(keys::Web), "must be \"nginx\" or \"apache\"");
    }

    void check_root(const json& value)
    {
        const std::string key(keys::Root);
        if (!value.is_string()) {
            fail(key, "must be a folder name in quotes, such as \"public\"");
            return;
        }
        auto folder = relative_folder(value.get_ref<const std::string&>());
        if (!folder) {
            fail(key, "must be a folder inside the project, such as \"public\" (letters, digits, _ - . and spaces)");
            return;
        }
        settings_.root = std::move(*folder);
    }

    void check_extensions(const json& value)
    {
        const std::string key(keys::Extensions);
        if (!value.is_array()) {
            fail(key, "must be a list, such as [\"intl\", \"gd\"]");
            return;
        }
        // The sets answer whether a name was seen already; the vectors in settings_ keep the
        // file's order.
        std::set<std::string> turned_on;
        std::set<std::string> turned_off;
        for (std::size_t index = 0; index < value.size(); ++index) {
            const json& element = value[index];
            std::string element_key = key + "[" + std::to_string(index) + "]";
            const std::string bad_name =
                "must be an extension name such as \"intl\" (a-z, 0-9, _), or \"-exif\" to turn one off";
            if (!element.is_string()) {
                fail(element_key, bad_name);
                continue;
            }
            const auto& text = element.get_ref<const std::string&>();
            bool off = text.starts_with('-');
            std::string name = off ? text.substr(1) : text;
            if (!is_extension_name(name)) {
                fail(element_key, bad_name);
                continue;
            }
            // Tested after the minus is taken off, so "-opcache" gets the same warning and neither
            // form reaches the settings.
            if (name == "opcache") {
                warn(element_key, "opcache is always on, so it's ignored here");
                continue;
            }
            // Both directions share the code below. For ["gd", "gd"] the second entry is found in
            // its own set and only warned about, as it changes nothing. For ["gd", "-gd"] it is
            // found in the other set, and extensions[1] is an error because the file gives no
            // single answer.
            auto& same_direction = off ? turned_off : turned_on;
            auto& other_direction = off ? turned_on : turned_off;
            if (same_direction.contains(name)) {
                warn(element_key, name + " is listed twice");
            } else if (other_direction.contains(name)) {
                fail(element_key, name + " is both turned on and turned off");
            } else {
                same_direction.insert(name);
                (off ? settings_.extensions_off : settings_.extensions).push_back(name);
            }
        }
    }

    void check_php_ini(const json& value)
    {
        if (!value.is_object()) {
            fail(std::string(keys::PhpIni), "must be an object, such as {\"memory_limit\": \"1024M\"}");
            return;
        }
        for (const auto& [name, setting] : value.items()) {
            std::string key = std::string(keys::PhpIni) + "." + name;
            if (auto refusal = check_php_ini_name(name)) {
                fail(key, std::move(*refusal));
                continue;
            }
            std::string text;
            // An integer is taken as its decimal text, so 128 and "128" go through the same check
            // and store the same value. Fractions, booleans and null are refused; null doesn't
            // mean "not set" here, as it does for a whole member.
            if (setting.is_string()) {
                text = setting.get<std::string>();
            } else if (setting.is_number_integer()) {
                text = setting.dump();
            } else {
                fail(key, "must be text in quotes, such as \"1024M\"");
                continue;
            }
            if (auto refusal = check_php_ini_value(text)) {
                fail(key, std::move(*refusal));
                continue;
            }
            settings_.php_ini[name] = std::move(text);
        }
    }

    void check_command(const json& value)
    {
        bool usable = value.is_string();
        if (usable) {
            const auto& text = value.get_ref<const std::string&>();
            // The length counts bytes: 1000 is accepted, 1001 refused.
            usable = !text.empty() && text.size() <= MaxCommandLength;
            // Line breaks, tabs and other control bytes make the command unusable. The cast
            // matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
            // count as below 0x20.
            for (char c : text)
                if (static_cast<unsigned char>(c) < 0x20)
                    usable = false;
            if (usable) {
                settings_.command = text;
                return;
            }
        }
        fail(std::string(keys::Command), "must be one line of text, such as \"npm run serve -- --port {port}\"");
    }

    ConfigResult& result_;
    // Holds partly checked values until run() ends and may be moved from there, so a Checker
    // serves for one run only.
    ProjectSettings settings_;
};

}  // namespace

ConfigResult check_project_settings(std::string_view text)
{
    ConfigResult result;
    // Read the way config.json is: a deeper file would crash whatever copies or writes it.
    if (!json_depth_allowed(text)) {
        result.errors.push_back({"", "nests arrays and objects more than " + std::to_string(MaxConfigDepth) + " deep"});
        return result;
    }
    std::size_t error_byte = 0;
    auto file = parse_json_text(text, error_byte);
    if (!file) {
        result.errors.push_back({"", "is not valid JSON (near byte " + std::to_string(error_byte) + ")"});
        return result;
    }
    // Valid JSON can also be a list or a bare value, but the Checker looks members up by name and
    // needs an object.
    if (!file->is_object()) {
        result.errors.push_back({"", "must be a JSON object: { ... }"});
        return result;
    }
    Checker(result).run(*file);
    return result;
}

}  // namespace zephrakon::core
