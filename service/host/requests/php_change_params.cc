/*
 * Reads the params of the two PHP changes into change objects and refuses at the first fault. Both
 * readers fetch their parts through member_or_null, which makes an absent part and a null one
 * alike. The series reader checks names as well as values; the project reader checks only that
 * each member is text or null and passes the names on as they came.
 */
#include "service/host/requests/php_change_params.h"

#include <map>
#include <string>
#include <string_view>

#include "core/php/php_settings_check.h"
#include "core/protocol/keys.h"
#include "core/protocol/params.h"
#include "service/host/requests/setting_params.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

// One member of the series' extension changes.
base::Result<void> read_extension(const std::string& name, const json& value, PhpSeriesChanges& changes)
{
    if (!is_extension_name(name))
        return bad_setting("\"" + name + "\" isn't an extension name (a-z, 0-9, _)");
    // Tested before the value is looked at, so true and null are refused here just as false is.
    if (name == "opcache")
        return bad_setting("opcache is always on");
    if (!value.is_null() && !value.is_boolean())
        return bad_setting("extension " + name + " is true, false or null");
    // Null makes an entry too: {"bcmath": null} stores bcmath with an empty optional, which isn't
    // the same as having no entry for it.
    changes.extensions[name] = value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
    return base::succeeded();
}

// A change map of projects.php: null is none; members in name order, each text or null.
base::Result<void> read_project_part(const json& value, std::string_view part,
                                     std::map<std::string, std::optional<std::string>>& changes)
{
    if (value.is_null())
        return base::succeeded();
    if (!value.is_object())
        return bad_setting(std::string(part) + " must be an object");
    for (const auto& [name, member] : value.items()) {
        if (member.is_null()) {
            // The name is kept with no value, so a setting to be handed back to the series stays
            // distinct from one that the request doesn't mention.
            changes[name] = std::nullopt;
        } else if (member.is_string()) {
            changes[name] = member.get<std::string>();
        } else {
            return bad_setting(std::string(part) + " " + name + " is text, or null for the series' setting");
        }
    }
    return base::succeeded();
}

}  // namespace

base::Result<PhpSeriesChanges> read_php_series_changes(const json& params)
{
    const json& extensions = protocol::member_or_null(params, keys::Extensions);
    const json& ini = protocol::member_or_null(params, keys::Ini);
    // Both parts' forms are checked before any member is read, so an ini that is a list is
    // reported even when an extension name is bad too.
    if (!extensions.is_null() && !extensions.is_object())
        return bad_setting("extensions is an object such as {\"bcmath\": true}");
    if (!ini.is_null() && !ini.is_object())
        return bad_setting("ini is an object such as {\"memory_limit\": \"1G\"}");
    PhpSeriesChanges changes;
    // The JSON library keeps object members in byte order of their names.
    if (extensions.is_object()) {
        for (const auto& [name, value] : extensions.items()) {
            ZEPH_TRY_VOID(read_extension(name, value, changes));
        }
    }
    if (ini.is_object()) {
        for (const auto& [name, value] : ini.items()) {
            ZEPH_TRY_VOID(read_text_setting(name, value, check_php_ini_name, check_php_ini_value, changes.ini));
        }
    }
    return changes;
}

base::Result<ProjectPhpChanges> read_project_php_changes(const json& params)
{
    ProjectPhpChanges changes;
    // Extensions are read to the end before the form of ini is looked at, unlike in
    // read_php_series_changes: with a number as an extension's value and a list as ini, the
    // extension is what gets refused.
    ZEPH_TRY_VOID(
        read_project_part(protocol::member_or_null(params, keys::Extensions), "extensions", changes.extensions));
    ZEPH_TRY_VOID(read_project_part(protocol::member_or_null(params, keys::Ini), "ini", changes.ini));
    return changes;
}

}  // namespace zephrakon::service
