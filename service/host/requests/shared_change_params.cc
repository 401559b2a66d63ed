#include "service/host/requests/shared_change_params.h"

#include <string>
#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/projects/project_folder.h"
#include "core/projects/project_settings_check.h"
#include "core/protocol/keys.h"
#include "service/host/requests/setting_params.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

bool read_dir(const json& value, SharedSitesChanges& changes, Refusal& refusal)
{
    if (value.is_null()) {
        changes.dir = std::optional<std::filesystem::path>();
        return true;
    }
    if (!value.is_string()) {
        refusal = bad_setting("dir must be a folder");
        return false;
    }
    std::string error;
    std::optional<std::filesystem::path> folder;
    try {
        folder = check_project_folder(utf8_to_path(value.get_ref<const std::string&>()), error);
    } catch (const std::system_error&) {
        error = "dir must be a folder";
    }
    if (!folder) {
        refusal = bad_setting(error);
        return false;
    }
    changes.dir = folder;
    return true;
}

// php, web or database, read as the project settings' check reads that member.
bool read_section(const std::string& name, const json& value, SharedSitesChanges& changes, Refusal& refusal)
{
    if (name != keys::Web && value.is_null()) {
        if (name == keys::Php)
            changes.php = std::optional<std::string>();
        else
            changes.database = std::optional<DatabaseChoice>();
        return true;
    }
    // Written from the request in place: a copy of what a client sent would recurse once per level.
    const ConfigResult checked = check_project_settings("{" + json(name).dump() + ":" + value.dump() + "}");
    if (!checked.settings) {
        refusal = bad_setting(name + " " + checked.errors.front().message);
        return false;
    }
    if (name == keys::Php && checked.settings->php_choice == PhpChoice::none) {
        refusal = bad_setting("php can't be false: shared sites always have PHP");
        return false;
    }
    if (name == keys::Php)
        changes.php = checked.settings->php;
    else if (name == keys::Web)
        changes.web = checked.settings->web;
    else
        changes.database = checked.settings->database;
    return true;
}

bool read_member(const std::string& name, const json& value, SharedSitesChanges& changes, Refusal& refusal)
{
    if (name == keys::On) {
        if (!value.is_boolean()) {
            refusal = bad_setting("on must be true or false");
            return false;
        }
        changes.on = value.get<bool>();
        return true;
    }
    if (name == keys::Dir)
        return read_dir(value, changes, refusal);
    if (name == keys::Php || name == keys::Web || name == keys::Database)
        return read_section(name, value, changes, refusal);
    refusal = bad_setting("unknown setting " + name + " (on, dir, php, web, database)");
    return false;
}

}  // namespace

std::optional<SharedSitesChanges> read_shared_changes(const json& params, Refusal& refusal)
{
    if (!params.is_object()) {
        refusal = bad_setting("the changes must be an object");
        return std::nullopt;
    }
    SharedSitesChanges changes;
    // The JSON library keeps object members in byte order of their names.
    for (const auto& [name, value] : params.items()) {
        if (name == keys::Folders)
            continue;
        if (!read_member(name, value, changes, refusal))
            return std::nullopt;
    }
    return changes;
}

}  // namespace zephrakon::service
