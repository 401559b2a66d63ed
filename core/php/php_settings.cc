/*
 * Holds the default php.ini values and extensions, and moves per-series differences between the
 * JSON tree in AppConfig::other and PhpSeriesSettings. Reading is lenient: a bad part is dropped
 * with a warning and the rest is kept. Storing edits the same tree in place, replaces the two
 * members it knows and prunes what becomes empty. Both directions work with a series as two
 * numbers, such as 8.5.
 */
#include "core/php/php_settings.h"

#include "base/encodings/json_members.h"
#include "core/numbers/version.h"
#include "core/php/php_settings_check.h"
#include "core/protocol/keys.h"

namespace zephrakon::core {
namespace {

namespace keys = protocol::keys;

// An empty key stands for the whole php member: "config.json: php must be an object ..." against
// "config.json: php 8.4 must be an object".
void warn(std::vector<std::string>* warnings, const std::string& key, const std::string& message)
{
    if (warnings != nullptr)
        warnings->push_back("config.json: php " + (key.empty() ? "" : key + " ") + message);
}

// Stricter than php_series: 8.5.1 is refused here, not shortened to 8.5. The result is formatted
// from the parsed numbers instead of copied from the key.
std::optional<std::string> two_number_series(const std::string& key)
{
    auto version = parse_version(key);
    if (!version || version->parts.size() != 2)
        return std::nullopt;
    return format_version(*version);
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& default_php_ini()
{
    // A vector of pairs keeps the written order, which a map would sort. Values go into the ini as
    // they stand, so default_charset carries its own quotes.
    static const std::vector<std::pair<std::string, std::string>> values = {
        {"memory_limit", "512M"},  {"max_execution_time", "300"},        {"max_input_time", "300"},
        {"post_max_size", "512M"}, {"upload_max_filesize", "512M"},      {"max_file_uploads", "50"},
        {"display_errors", "On"},  {"display_startup_errors", "On"},     {"error_reporting", "E_ALL"},
        {"log_errors", "On"},      {"default_charset", "\"UTF-8\""},     {"cgi.fix_pathinfo", "1"},
        {"opcache.enable", "1"},   {"opcache.validate_timestamps", "1"}, {"opcache.revalidate_freq", "0"},
    };
    return values;
}

const std::vector<std::string>& default_php_extensions()
{
    // mysqlnd and pdo, which some of these need, are in always_loaded_modules and get their load
    // lines earlier.
    static const std::vector<std::string> names = {"curl",    "fileinfo",  "gd",         "intl",   "mbstring", "mysqli",
                                                   "openssl", "pdo_mysql", "pdo_sqlite", "sodium", "zip"};
    return names;
}

// Numbers after the second are ignored, so 8.5.1 and 8.5.27 both give 8.5, while 8 alone gives
// nothing.
std::optional<std::string> php_series(std::string_view version)
{
    auto parsed = parse_version(version);
    if (!parsed || parsed->parts.size() < 2)
        return std::nullopt;
    return std::to_string(parsed->parts[0]) + "." + std::to_string(parsed->parts[1]);
}

std::map<std::string, PhpSeriesSettings> read_php_settings(const AppConfig& app_config,
                                                           std::vector<std::string>* warnings)
{
    const nlohmann::json& config = app_config.other;
    std::map<std::string, PhpSeriesSettings> result;
    if (!config.is_object())
        return result;
    // An absent or null member means no stored settings and isn't worth a warning; another
    // non-object is.
    const auto* php = base::member(config, keys::Php);
    if (php == nullptr || php->is_null())
        return result;
    if (!php->is_object()) {
        warn(warnings, "", "must be an object such as {\"8.5\": {...}}");
        return result;
    }
    for (const auto& [key, value] : php->items()) {
        auto series = two_number_series(key);
        if (!series) {
            warn(warnings, key, "isn't a PHP series such as 8.5");
            continue;
        }
        if (!value.is_object()) {
            warn(warnings, key, "must be an object");
            continue;
        }
        PhpSeriesSettings settings;
        // A malformed extensions member costs only itself: ini is still read and the series still
        // gets its entry, perhaps with both maps empty.
        if (const auto* extensions = base::member(value, keys::Extensions)) {
            if (!extensions->is_object()) {
                warn(warnings, key, "extensions must be an object of true/false");
            } else {
                for (const auto& [name, on] : extensions->items()) {
                    if (is_extension_name(name) && on.is_boolean()) {
                        // Dropped without a warning, since write_pool_php_ini loads opcache by
                        // itself whenever the build has its file.
                        if (name != "opcache")
                            settings.extensions[name] = on.get<bool>();
                    } else {
                        warn(warnings, key, "extension " + name + " is left out");
                    }
                }
            }
        }
        if (const auto* ini = base::member(value, keys::Ini)) {
            if (!ini->is_object()) {
                warn(warnings, key, "ini must be an object of text values");
            } else {
                for (const auto& [name, text] : ini->items()) {
                    // is_string must come first, because get<std::string> throws on other JSON
                    // types. The number 512 is therefore left out with a warning, while the text
                    // "512" goes on to the checks.
                    if (text.is_string() && !check_php_ini_name(name) && !check_php_ini_value(text.get<std::string>()))
                        settings.ini[name] = text.get<std::string>();
                    else
                        warn(warnings, key, "ini " + name + " is left out");
                }
            }
        }
        result.emplace(*series, std::move(settings));  // an earlier key of the same series stays
    }
    return result;
}

// `series` must be in the form php_series returns, such as 8.5, because keys are compared with it
// as text.
void store_php_settings(AppConfig& app_config, const std::string& series, const PhpSeriesSettings& settings)
{
    nlohmann::json& config = app_config.other;
    if (!config.is_object())
        config = nlohmann::json::object();
    // operator[] inserts null for an absent key, and the test below turns that into an object.
    nlohmann::json& php = config[keys::Php];
    if (!php.is_object())
        php = nlohmann::json::object();
    // For series 8.5 this removes a key such as 8.5.1 but keeps 8.5 itself, so other members of
    // that entry survive. erase returns the next iterator; the erased one can't be advanced.
    for (auto it = php.begin(); it != php.end();) {
        if (it.key() != series && php_series(it.key()) == series)
            it = php.erase(it);
        else
            ++it;
    }
    nlohmann::json& entry = php[series];
    if (!entry.is_object())
        entry = nlohmann::json::object();
    // The member is rebuilt, not merged, so a name no longer in the settings disappears from the
    // JSON.
    if (settings.extensions.empty()) {
        entry.erase(keys::Extensions);
    } else {
        entry[keys::Extensions] = nlohmann::json::object();
        for (const auto& [name, on] : settings.extensions)
            entry[keys::Extensions][name] = on;
    }
    if (settings.ini.empty()) {
        entry.erase(keys::Ini);
    } else {
        entry[keys::Ini] = nlohmann::json::object();
        for (const auto& [name, value] : settings.ini)
            entry[keys::Ini][name] = value;
    }
    // Pruning goes from the inside out, as removing the last series is what empties php. `entry`
    // and then `php` refer to erased values afterwards and must not be used again.
    if (entry.empty())
        php.erase(series);
    if (php.empty())
        config.erase(keys::Php);
}

}  // namespace zephrakon::core
