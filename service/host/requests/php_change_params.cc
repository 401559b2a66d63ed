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
bool read_extension(const std::string& name, const json& value, PhpSeriesChanges& changes, Refusal& refusal)
{
    if (!is_extension_name(name)) {
        refusal = bad_setting("\"" + name + "\" isn't an extension name (a-z, 0-9, _)");
        return false;
    }
    if (name == "opcache") {
        refusal = bad_setting("opcache is always on");
        return false;
    }
    if (!value.is_null() && !value.is_boolean()) {
        refusal = bad_setting("extension " + name + " is true, false or null");
        return false;
    }
    changes.extensions[name] = value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
    return true;
}

// A change map of projects.php: null is none; members in name order, each text or null.
bool read_project_part(const json& value, std::string_view part,
                       std::map<std::string, std::optional<std::string>>& changes, Refusal& refusal)
{
    if (value.is_null())
        return true;
    if (!value.is_object()) {
        refusal = bad_setting(std::string(part) + " must be an object");
        return false;
    }
    for (const auto& [name, member] : value.items()) {
        if (member.is_null()) {
            changes[name] = std::nullopt;
        } else if (member.is_string()) {
            changes[name] = member.get<std::string>();
        } else {
            refusal = bad_setting(std::string(part) + " " + name + " is text, or null for the series' setting");
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<PhpSeriesChanges> read_php_series_changes(const json& params, Refusal& refusal)
{
    const json& extensions = protocol::member_or_null(params, keys::Extensions);
    const json& ini = protocol::member_or_null(params, keys::Ini);
    if (!extensions.is_null() && !extensions.is_object()) {
        refusal = bad_setting("extensions is an object such as {\"bcmath\": true}");
        return std::nullopt;
    }
    if (!ini.is_null() && !ini.is_object()) {
        refusal = bad_setting("ini is an object such as {\"memory_limit\": \"1G\"}");
        return std::nullopt;
    }
    PhpSeriesChanges changes;
    // The JSON library keeps object members in byte order of their names.
    if (extensions.is_object()) {
        for (const auto& [name, value] : extensions.items()) {
            if (!read_extension(name, value, changes, refusal))
                return std::nullopt;
        }
    }
    if (ini.is_object()) {
        for (const auto& [name, value] : ini.items()) {
            if (!read_text_setting(name, value, check_php_ini_name, check_php_ini_value, changes.ini, refusal))
                return std::nullopt;
        }
    }
    return changes;
}

std::optional<ProjectPhpChanges> read_project_php_changes(const json& params, Refusal& refusal)
{
    ProjectPhpChanges changes;
    if (!read_project_part(protocol::member_or_null(params, keys::Extensions), "extensions", changes.extensions,
                           refusal) ||
        !read_project_part(protocol::member_or_null(params, keys::Ini), "ini", changes.ini, refusal))
        return std::nullopt;
    return changes;
}

}  // namespace zephrakon::service
