/*
 * Reads the per-series MariaDB settings out of the configuration's JSON and writes them back.
 * Reading goes from read_mariadb_settings through read_series to read_ini, and a bad part costs
 * only itself: it is dropped with a warning and the rest is kept. apply_mariadb_change edits the
 * JSON in place, so members it doesn't know survive. Both directions rest on parse_series, which
 * makes "011.4" and "11.4" the same series.
 */
#include "core/mariadb/mariadb_settings.h"

#include "base/encodings/json_members.h"
#include "core/mariadb/mariadb_options.h"
#include "core/numbers/version.h"

namespace zephrakon::core {
namespace {

using nlohmann::json;

constexpr std::string_view MariadbMember = "mariadb";

void read_ini(const std::string& key, const json& ini, MariadbSettings& settings, std::vector<std::string>* warnings)
{
    if (!ini.is_object()) {
        add_settings_warning(warnings, key, "ini must be an object of text values");
        return;
    }
    for (const auto& [name, value] : ini.items()) {
        // The type is tested first because get<std::string> throws on any other type. Both checks
        // return a reason, so a filled result means refused.
        if (!value.is_string() || check_option_name(name) || check_option_value(value.get<std::string>())) {
            add_settings_warning(warnings, key, "ini " + name + " is left out");
            continue;
        }
        // Two spellings of one option share a key and the later one wins: "max_connections"
        // replaces "Max-Connections", as capitals sort before small letters.
        settings.ini[normalize_option_name(name)] = value.get<std::string>();
    }
}

MariadbSettings read_series(const std::string& key, const json& object, std::vector<std::string>* warnings)
{
    MariadbSettings settings;
    // A null port counts as not set and gives no warning. The upper bound 65535 is also what lets
    // the cast to 16 bits keep the number whole.
    if (const json* port = base::member(object, "port"); port != nullptr && !port->is_null()) {
        if (const auto number = base::bounded_int64_member(object, "port", 1024, 65535))
            settings.port = static_cast<std::uint16_t>(*number);
        else
            add_settings_warning(warnings, key, "port must be a number from 1024 to 65535");
    }
    if (base::member(object, "keep_running") != nullptr) {
        if (const auto keep = base::bool_member(object, "keep_running"))
            settings.keep_running = *keep;
        else
            add_settings_warning(warnings, key, "keep_running must be true or false");
    }
    if (const auto* ini = base::member(object, "ini"))
        read_ini(key, *ini, settings, warnings);
    return settings;
}

}  // namespace

// Callers pass their list on unchecked, as a null one just drops the warning. Key "11.4" with
// "must be an object" gives "config.json: mariadb 11.4 must be an object".
void add_settings_warning(std::vector<std::string>* warnings, std::string_view key, std::string_view message)
{
    if (!warnings)
        return;
    std::string text = "config.json: mariadb ";
    if (!key.empty())
        text += std::string(key) + " ";
    warnings->push_back(text + std::string(message));
}

std::map<std::string, MariadbSettings> read_mariadb_settings(const AppConfig& config,
                                                             std::vector<std::string>* warnings)
{
    std::map<std::string, MariadbSettings> all;
    if (!config.other.is_object())
        return all;
    const auto* member = base::member(config.other, MariadbMember);
    if (member == nullptr || member->is_null())
        return all;
    if (!member->is_object()) {
        add_settings_warning(warnings, "", "must be an object such as {\"11.4\": {...}}");
        return all;
    }
    // nlohmann's object keeps its members in byte order of their names.
    for (const auto& [key, value] : member->items()) {
        const auto series = parse_series(key);
        if (!series) {
            add_settings_warning(warnings, key, "isn't a MariaDB series such as 11.4");
            continue;
        }
        if (!value.is_object()) {
            add_settings_warning(warnings, key, "must be an object");
            continue;
        }
        MariadbSettings settings = read_series(key, value, warnings);
        // emplace keeps the first entry of a series: of "011.4" and "11.4", the former sorts first
        // and stays.
        all.emplace(*series, std::move(settings));
    }
    return all;
}

// The series must already be in its normal form, as it is compared with what parse_series returns.
// The stored ini is replaced as a whole, not merged.
void apply_mariadb_change(AppConfig& config, std::string_view series, const MariadbSettings& settings)
{
    if (!config.other.is_object())
        config.other = json::object();
    json& all = config.other[std::string(MariadbMember)];
    if (!all.is_object())
        all = json::object();
    const std::string key(series);
    // Other spellings of this series go, so a later read finds just the entry written below. Keys
    // that aren't a series give nothing from parse_series and stay.
    for (auto it = all.begin(); it != all.end();) {
        if (it.key() != key && parse_series(it.key()) == key)
            it = all.erase(it);
        else
            ++it;
    }
    json& entry = all[key];
    if (!entry.is_object())
        entry = json::object();
    // Default values are erased rather than written, which is what lets an entry become empty and
    // be removed below.
    if (settings.port)
        entry["port"] = static_cast<std::uint64_t>(*settings.port);
    else
        entry.erase("port");
    if (settings.keep_running)
        entry["keep_running"] = true;
    else
        entry.erase("keep_running");
    if (!settings.ini.empty()) {
        json ini = json::object();
        for (const auto& [name, value] : settings.ini)
            ini[name] = value;
        entry["ini"] = ini;
    } else {
        entry.erase("ini");
    }
    // An entry that still holds unknown members isn't empty and stays. The reference entry is dead
    // once its key is erased.
    if (entry.empty())
        all.erase(key);
    if (all.empty())
        config.other.erase(std::string(MariadbMember));
}

// "11" and "11.4.5" are refused, since a series has exactly two numbers.
std::optional<std::string> parse_series(std::string_view text)
{
    const auto version = parse_version(text);
    if (!version || version->parts.size() != 2)
        return std::nullopt;
    return format_version(*version);
}

// Lengths are counted in bytes, which equal characters in any password that passes the range check
// below. Apostrophes and backslashes are allowed, so the password needs quote_sql_text before it
// goes into SQL.
std::optional<std::string> check_password_rules(std::string_view password)
{
    if (password.size() < 8)
        return "the password must be at least 8 characters long";
    if (password.size() > 100)
        return "the password must be at most 100 characters long";
    for (const char c : password) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 33 || byte > 126)
            return "the password may use English letters, digits and symbols, with no spaces";
    }
    return std::nullopt;
}

}  // namespace zephrakon::core
