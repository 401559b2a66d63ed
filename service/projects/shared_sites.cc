#include "service/projects/shared_sites.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/file_io.h"
#include "core/projects/project_folder.h"
#include "core/projects/project_settings_check.h"
#include "core/protocol/keys.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/shared_codes.h"
#include "service/projects/folder_keys.h"
#include "service/projects/shared_settings.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
namespace keys = protocol::keys;

ServiceRefusal bad_params(std::string message)
{
    return {std::string(protocol::codes::BadParams), std::move(message)};
}

// The settings with one change applied; false with the refusal and the settings part-changed.
bool apply_change(SharedSettings& shared, const std::string& name, const json& value, ServiceRefusal& refusal)
{
    if (name == keys::On) {
        if (!value.is_boolean()) {
            refusal = bad_params("on must be true or false");
            return false;
        }
        shared.on = value.get<bool>();
        return true;
    }
    if (name == keys::Dir) {
        if (value.is_null()) {
            shared.dir.reset();
            return true;
        }
        if (!value.is_string()) {
            refusal = bad_params("dir must be a folder");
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
            refusal = bad_params(error);
            return false;
        }
        shared.dir = *folder;
        return true;
    }
    if ((name == keys::Php || name == keys::Database) && value.is_null()) {
        if (name == keys::Php)
            shared.php.reset();
        else
            shared.database.reset();
        return true;
    }
    if (name == keys::Php || name == keys::Web || name == keys::Database) {
        // The section as the settings' check reads it, written from the request in place: a copy
        // of what a client sent would recurse once per level.
        const ConfigResult checked = check_project_settings("{" + json(name).dump() + ":" + value.dump() + "}");
        if (!checked.settings) {
            refusal = bad_params(name + " " + checked.errors.front().message);
            return false;
        }
        if (name == keys::Php && checked.settings->php_choice == PhpChoice::none) {
            refusal = bad_params("php can't be false: shared sites always have PHP");
            return false;
        }
        if (name == keys::Php)
            shared.php = checked.settings->php;
        else if (name == keys::Web)
            shared.web = checked.settings->web;
        else
            shared.database = checked.settings->database;
        return true;
    }
    refusal = bad_params("unknown setting " + name + " (on, dir, php, web, database)");
    return false;
}

}  // namespace

SharedSites::SharedSites(ConfigStore& config)
    : config_(config)
{
}

std::optional<SharedSitesView> SharedSites::settings(ServiceRefusal& refusal, bool with_folders)
{
    const auto settings = config_.read(refusal);
    if (!settings)
        return std::nullopt;
    return shared_view(*settings, refusal, with_folders);
}

std::optional<SharedSitesView> SharedSites::change(const json& changes, ServiceRefusal& refusal, bool with_folders)
{
    const auto hold = config_.lock();
    auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    std::string error;
    auto shared = read_shared_settings(*settings, error);
    if (!shared) {
        refusal = {std::string(protocol::codes::ConfigUnreadable),
                   "Zephrakon's settings for shared sites can't be used: " + error};
        return std::nullopt;
    }
    if (!changes.is_object()) {
        refusal = bad_params("the changes must be an object");
        return std::nullopt;
    }
    // The JSON library keeps object members in byte order of their names.
    for (const auto& [name, value] : changes.items()) {
        if (name == keys::Folders)
            continue;
        if (!apply_change(*shared, name, value, refusal))
            return std::nullopt;
    }
    if (shared->on || shared->dir) {
        const auto www = shared_www_dir(*shared);
        if (const auto clash = www ? data_folder_clash(*www, config_.data_folder(), "the www folder") : std::nullopt) {
            refusal = bad_params(*clash);
            return std::nullopt;
        }
    }
    if (shared->on && !shared->dir) {
        if (const auto www = default_www_dir()) {
            std::error_code make_error;
            std::filesystem::create_directories(*www, make_error);
            if (make_error) {
                refusal = {std::string(protocol::codes::FolderUnwritable),
                           "can't make " + path_to_utf8(*www) + ": " + system_error_text(make_error)};
                return std::nullopt;
            }
        }
    }
    write_shared_settings(*settings, *shared);
    if (!config_.save_locked(*settings, refusal))
        return std::nullopt;
    // Built from what was saved, so the answer can't turn a saved change into a refusal.
    ServiceRefusal ignored;
    auto result = shared_view(*settings, ignored, with_folders);
    return result ? result : SharedSitesView{*shared, shared_www_dir(*shared), default_www_dir(), std::nullopt};
}

}  // namespace zephrakon::service
