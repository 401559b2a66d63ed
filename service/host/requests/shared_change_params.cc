/*
 * Turns the params of a settings request into a SharedSitesChanges record, stopping with
 * `bad_params` at the first member that fails. read_shared_changes walks the members, and
 * read_member picks by name the reader that fills the matching field. The folder goes through
 * check_project_folder, while php, web and database borrow the project settings' check. The record
 * is returned once the loop has ended, so a refused request hands back no partial change.
 */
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

base::Result<void> read_dir(const json& value, SharedSitesChanges& changes)
{
    if (value.is_null()) {
        // A typed empty optional, not std::nullopt: on a nested optional std::nullopt would clear
        // the outer level, which reads as "no change" and not as "back to the default".
        changes.dir = std::optional<std::filesystem::path>();
        return base::succeeded();
    }
    if (!value.is_string())
        return bad_setting("dir must be a folder");
    // The result is made inside the try and read after it, so an optional holds its place until
    // then. Below, `*folder` is the result and `**folder` the path in it.
    std::optional<base::Result<std::filesystem::path>> folder;
    try {
        folder = check_project_folder(utf8_to_path(value.get_ref<const std::string&>()));
    } catch (const std::system_error&) {
        return bad_setting("dir must be a folder");
    }
    if (!*folder)
        return bad_setting(folder->error());
    changes.dir = std::move(**folder);
    return base::succeeded();
}

// php, web or database, read as the project settings' check reads that member.
base::Result<void> read_section(const std::string& name, const json& value, SharedSitesChanges& changes)
{
    // A null web isn't taken as a reset here; it goes on to the check like other values.
    if (name != keys::Web && value.is_null()) {
        if (name == keys::Php)
            changes.php = std::optional<std::string>();
        else
            changes.database = std::optional<DatabaseChoice>();
        return base::succeeded();
    }
    // Written from the request in place: a copy of what a client sent would recurse once per level.
    const ConfigResult checked = check_project_settings("{" + json(name).dump() + ":" + value.dump() + "}");
    // For php given as "8.3" the text checked is {"php":"8.3"}, a settings document with that one
    // member. The check must give at least one error whenever it gives no settings, as front()
    // needs one.
    if (!checked.settings)
        return bad_setting(name + " " + checked.errors.front().message);
    if (name == keys::Php && checked.settings->php_choice == PhpChoice::none)
        return bad_setting("php can't be false: shared sites always have PHP");
    if (name == keys::Php)
        changes.php = checked.settings->php;
    else if (name == keys::Web)
        changes.web = checked.settings->web;
    else
        changes.database = checked.settings->database;
    return base::succeeded();
}

base::Result<void> read_member(const std::string& name, const json& value, SharedSitesChanges& changes)
{
    if (name == keys::On) {
        if (!value.is_boolean())
            return bad_setting("on must be true or false");
        changes.on = value.get<bool>();
        return base::succeeded();
    }
    if (name == keys::Dir)
        return read_dir(value, changes);
    if (name == keys::Php || name == keys::Web || name == keys::Database)
        return read_section(name, value, changes);
    return bad_setting("unknown setting " + name + " (on, dir, php, web, database)");
}

}  // namespace

base::Result<SharedSitesChanges> read_shared_changes(const json& params)
{
    // items() would also walk an array, with "0", "1" and so on as names, so other forms are
    // refused first.
    if (!params.is_object())
        return bad_setting("the changes must be an object");
    SharedSitesChanges changes;
    // The JSON library keeps object members in byte order of their names.
    for (const auto& [name, value] : params.items()) {
        // Skipped here because read_member would refuse it as an unknown setting.
        if (name == keys::Folders)
            continue;
        // With both dir and web at fault, the refusal is dir's, as "d" sorts before "w".
        ZEPH_TRY_VOID(read_member(name, value, changes));
    }
    return changes;
}

}  // namespace zephrakon::service
