/*
 * Converts the settings' Shared member to SharedSettings and back, and derives the www folder,
 * project-style settings, the view and the address from it. Reading is strict: one bad member
 * fails the whole read with a reason, which shared_view turns into a ConfigUnreadable refusal. A
 * missing member is no error and leaves the record's default. Writing keeps the members it doesn't
 * know.
 */
#include "service/projects/shared_settings.h"

#include <system_error>

#include "base/encodings/json_members.h"
#include "core/encodings/text_paths.h"
#include "core/files/lexical_path.h"
#include "core/projects/project_settings_check.h"
#include "core/protocol/keys.h"
#include "core/protocol/project_file_words.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"
#include "core/settings/shared_www.h"
#include "service/projects/www_folders.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

}  // namespace

std::string_view web_server_name(WebServer web)
{
    // Everything but apache becomes the nginx word, so a new server kind needs a case here before
    // it is stored.
    return web == WebServer::apache ? protocol::ApacheWord : protocol::NginxWord;
}

std::string database_choice_text(const DatabaseChoice& database)
{
    return database.engine + "-" + database.series;
}

// An absent member gives the plain defaults; a member of the wrong type is a failure.
base::Result<SharedSettings> read_shared_settings(const AppConfig& settings)
{
    SharedSettings shared;
    if (!settings.other.is_object())
        return shared;
    const auto* member = base::member(settings.other, keys::Shared);
    if (member == nullptr)
        return shared;
    if (!member->is_object())
        return base::failed("\"shared\" must be an object");
    const json& object = *member;
    if (const auto* on = base::member(object, keys::On)) {
        if (!on->is_boolean())
            return base::failed("shared.on must be true or false");
        shared.on = on->get<bool>();
    }
    if (const auto* dir = base::member(object, keys::Dir)) {
        if (!dir->is_string())
            return base::failed("shared.dir must be a path");
        std::filesystem::path folder;
        try {
            folder = utf8_to_path(dir->get_ref<const std::string&>());
        } catch (const std::system_error&) {
            // Text that can't be turned into a path becomes an ordinary failure instead of an
            // exception leaving this function.
            return base::failed("shared.dir must be a path");
        }
        // Tested before normalizing, so /srv/a/../www becomes /srv/www, while srv/www is refused.
        if (!folder.is_absolute())
            return base::failed("shared.dir must be a full path");
        shared.dir = lexically_normal_path(folder);
    }

    // php, web and database mean what they mean in a project file, so that file's check reads them.
    json runtime = json::object();
    // Only members that are present are copied, so the check sees a missing one as missing, not as
    // null.
    for (const std::string_view key : {keys::Php, keys::Web, keys::Database}) {
        if (const auto* value = base::member(object, key))
            runtime[std::string(key)] = *value;
    }
    const ConfigResult checked = check_project_settings(runtime.dump());
    if (!checked.settings) {
        // Relies on the check listing at least one error whenever it gives no settings.
        const SettingProblem& first = checked.errors.front();
        return base::failed("shared." + (first.key.empty() ? std::string("settings") : first.key) + " " +
                            first.message);
    }
    if (checked.settings->php_choice == PhpChoice::none)
        return base::failed("shared.php can't be false: shared sites always have PHP");
    shared.php = checked.settings->php;
    // Without the member the record's own default, apache, stays, whatever the project check fills
    // in.
    if (object.contains(keys::Web))
        shared.web = checked.settings->web;
    shared.database = checked.settings->database;
    return shared;
}

void write_shared_settings(AppConfig& settings, const SharedSettings& shared)
{
    if (!settings.other.is_object())
        settings.other = json::object();
    json object = json::object();
    // Starting from the stored object keeps unknown members.
    if (const json* member = base::object_member(settings.other, keys::Shared))
        object = *member;
    // These three are written only when set, so the old ones must go first: otherwise a cleared
    // php would come back at the next read. on and web are always overwritten.
    object.erase(std::string(keys::Dir));
    object.erase(std::string(keys::Php));
    object.erase(std::string(keys::Database));
    object[std::string(keys::On)] = shared.on;
    if (shared.dir)
        object[std::string(keys::Dir)] = path_to_utf8(*shared.dir);
    if (shared.php)
        object[std::string(keys::Php)] = *shared.php;
    object[std::string(keys::Web)] = web_server_name(shared.web);
    if (shared.database)
        object[std::string(keys::Database)] = database_choice_text(*shared.database);
    settings.other[std::string(keys::Shared)] = std::move(object);
}

std::optional<std::filesystem::path> default_www_dir()
{
    // The qualifier is needed: a plain default_www_dir() would find this function first and call
    // itself without end.
    return core::default_www_dir();
}

std::optional<std::filesystem::path> shared_www_dir(const SharedSettings& shared)
{
    if (shared.dir)
        return shared.dir;
    return default_www_dir();
}

// The version comes from the argument, not from shared.php, which may be unset.
ProjectSettings shared_site_settings(const SharedSettings& shared, const std::string& php_version)
{
    ProjectSettings settings;
    settings.php = php_version;
    settings.web = shared.web;
    settings.database = shared.database;
    return settings;
}

base::Result<SharedSitesView> shared_view(const AppConfig& settings, bool with_folders)
{
    auto shared = read_shared_settings(settings);
    if (!shared)
        return base::refused(protocol::codes::ConfigUnreadable,
                             "Zephrakon's settings for shared sites can't be used: " + shared.error());
    SharedSitesView view;
    view.settings = std::move(*shared);
    // Reads view.settings because shared has been moved from by now.
    view.www = shared_www_dir(view.settings);
    view.default_www = default_www_dir();
    // When folders are asked for but there is no www folder, the list is empty; no value means
    // they weren't asked for.
    if (with_folders)
        view.folders = view.www ? list_www_folders(*view.www, settings) : std::vector<WwwFolder>();
    return view;
}

std::string site_url(std::uint16_t http_port, std::uint16_t https_port, bool https)
{
    if (https)
        return https_port == 443 ? "https://localhost" : "https://localhost:" + std::to_string(https_port);
    return http_port == 80 ? "http://localhost" : "http://localhost:" + std::to_string(http_port);
}

}  // namespace zephrakon::service
