/*
 * Carries out the registry requests: each takes registry_lock_, reads config.json afresh into a
 * local AppConfig, looks up or changes a project there, and saves when the request changes the
 * registry. Every failure goes out the same way, as a filled refusal and an empty optional, and a
 * local copy that wasn't saved is simply dropped. project_use writes the project's own file
 * instead of config.json, and rename can tie the save to a folder move. Status answers are built
 * from the settings just saved or read, while the lock is still held.
 */
#include "service/projects/project_service.h"

#include <cassert>
#include <utility>

#include "core/config_file.h"
#include "core/database_names.h"
#include "core/encodings/text_paths.h"
#include "core/projects/project_file_edits.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "core/protocol/registry_keys.h"
#include "service/projects/folder_keys.h"
#include "service/projects/rename_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::registry_keys;

ServiceRefusal unknown_project(std::string_view name)
{
    return {std::string(protocol::kUnknownProjectCode), "there's no project called " + std::string(name)};
}

ServiceRefusal bad_params(std::string message)
{
    return {std::string(protocol::kBadParamsCode), std::move(message)};
}

}  // namespace

ProjectService::ProjectService(std::filesystem::path data_folder)
    : data_folder_(std::move(data_folder))
{
}

// Takes no lock itself: registry_lock_ is a std::mutex, which a thread must not lock twice, and
// the operations below already hold it when they call this. The refusal is written only on
// failure, so a good read leaves the caller's refusal as it was.
std::optional<AppConfig> ProjectService::read_settings(ServiceRefusal& refusal) const
{
    std::string error;
    auto settings = load_config(config_path(data_folder_), error);
    if (!settings)
        refusal = {std::string(protocol::kConfigUnreadableCode), "Zephrakon's settings file can't be used: " + error};
    return settings;
}

bool ProjectService::save_settings(const AppConfig& settings, ServiceRefusal& refusal) const
{
    std::string error;
    if (save_config(config_path(data_folder_), settings, error))
        return true;
    refusal = {std::string(protocol::kConfigUnwritableCode), "Zephrakon couldn't save its settings: " + error};
    return false;
}

// The way in for callers that don't hold registry_lock_. The lock is released on return, so the
// settings are a snapshot: changing and saving them later could undo another request's change,
// which is what edit_config is for.
std::optional<AppConfig> ProjectService::read_settings_locked(ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    return read_settings(refusal);
}

// The change runs with registry_lock_ held, so it must not call back into an operation of this
// object that takes the lock.
std::optional<AppConfig> ProjectService::edit_config(const ConfigChange& change, ServiceRefusal& refusal)
{
    // An empty std::function would throw std::bad_function_call when called below.
    assert(change);
    const std::lock_guard lock(registry_lock_);
    auto settings = read_settings(refusal);
    // The order matters: the change sees only settings that were read, and the save runs only
    // after the change returned true. Whichever step fails has to fill the refusal, and a
    // half-made change is lost with the local copy.
    if (!settings || !change(*settings, refusal) || !save_settings(*settings, refusal))
        return std::nullopt;
    return settings;
}

std::optional<nlohmann::json> ProjectService::add(const std::filesystem::path& folder, std::string_view name,
                                                  ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    std::string error;
    const auto added = add_project(*settings, folder, name, error);
    if (!added) {
        refusal = bad_params(error);
        return std::nullopt;
    }
    // Checked after add_project because it needs the path as registered, not as passed in. The new
    // project is then already in the local settings, but returning before the save keeps it out of
    // config.json.
    if (const auto clash = data_folder_clash(added->path, data_folder_, "a project's folder")) {
        refusal = bad_params(*clash);
        return std::nullopt;
    }
    if (!save_settings(*settings, refusal))
        return std::nullopt;
    // Looks up added->name rather than name, which may have been empty and replaced by one made
    // from the folder.
    return project_entry(*settings, added->name);
}

std::optional<Project> ProjectService::remove(std::string_view name, ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    const Project* found = find_project(settings->projects, name);
    if (found == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    // A copy, because found points into settings->projects and is no longer valid once
    // remove_project has taken the entry out.
    Project removed = *found;
    if (!remove_project(*settings, name)) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    // When the save fails, config.json still lists the project, so the caller gets no Project and
    // must not clear away what belongs to it.
    if (!save_settings(*settings, refusal))
        return std::nullopt;
    return removed;
}

std::optional<nlohmann::json> ProjectService::set(std::string_view name, std::optional<bool> on,
                                                  std::optional<bool> keep_running, ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    // Points into the local settings, so what is assigned through it is what save_settings writes.
    Project* project = find_project(settings->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    // An absent value leaves the member alone: with on empty and keep_running true, a project that
    // is off stays off and only keep_running changes.
    if (on)
        project->on = *on;
    if (keep_running)
        project->keep_running = *keep_running;
    if (!save_settings(*settings, refusal))
        return std::nullopt;
    return project_entry(*settings, name);
}

std::optional<nlohmann::json> ProjectService::project_use(std::string_view name, std::string_view key,
                                                          const std::optional<std::string>& value,
                                                          ServiceRefusal& refusal)
{
    // Held although config.json is only read: it keeps two calls from editing the same project
    // file at once, and keeps the project registered at this path until the edit is done.
    const std::lock_guard lock(registry_lock_);
    const auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    // The project file takes "mariadb" for the database too; the request names it one way only.
    const auto runtime_key = key == "mariadb" ? std::nullopt : parse_runtime_key(key);
    // Refusals come in a fixed order: unreadable settings first, then a bad key, then an unknown
    // project. The project file isn't touched until all three have passed.
    if (!runtime_key) {
        refusal = bad_params("the key is php, node, python, database or web");
        return std::nullopt;
    }
    const Project* project = find_project(settings->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    std::string error;
    if (!set_project_setting(project->path, *runtime_key, key, value, error)) {
        refusal = {std::string(protocol::kConfigRefusedCode), error};
        return std::nullopt;
    }
    return project_entry(*settings, name);
}

std::optional<std::filesystem::path> ProjectService::project_folder(std::string_view name, ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    const auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    const Project* project = find_project(settings->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    // The path is copied into the result, so it outlives the local settings that project points
    // into.
    return project->path;
}

std::optional<nlohmann::json> ProjectService::projects_list_json(ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    const auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    // The stored choice wins over the default; with neither, the list carries null for the folder.
    const auto folder = settings->projects_dir ? settings->projects_dir : default_projects_dir();
    nlohmann::json list = nlohmann::json::object();
    list[keys::kProjects] = project_entries(*settings);
    list[keys::kProjectsDir] = folder ? nlohmann::json(path_to_utf8(*folder)) : nlohmann::json(nullptr);
    return list;
}

// Builds the entries of all projects and picks one, so a single entry costs as much as the whole
// list. Names are compared exactly, and an entry without a name member counts as having an empty
// one.
nlohmann::json ProjectService::project_entry(const AppConfig& settings, std::string_view name) const
{
    for (const auto& entry : project_entries(settings)) {
        if (entry.value(keys::kName, std::string{}) == name)
            return entry;
    }
    return nlohmann::json::object();
}

std::optional<AppConfig> ProjectService::check_rename(std::string_view name, std::string_view new_name,
                                                      ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    auto settings = read_settings(refusal);
    if (!settings)
        return std::nullopt;
    if (find_project(settings->projects, name) == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    std::string error;
    // Works on this call's own copy, which is returned without a save, so the caller sees the
    // outcome or the refusal that the name rules give.
    if (rename_project(*settings, name, new_name, error) == nullptr) {
        refusal = bad_params(error);
        return std::nullopt;
    }
    return settings;
}

std::optional<nlohmann::json> ProjectService::rename(std::string_view name, std::string_view new_name,
                                                     bool rename_folder, ServiceRefusal& refusal)
{
    const std::lock_guard lock(registry_lock_);
    const auto read = read_settings(refusal);
    if (!read)
        return std::nullopt;
    const Project* project = find_project(read->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    // Taken from the project before the rename, so that the caller can still find the database
    // under its earlier name.
    const std::string old_database_name = project_database_name(*project);
    // Two copies are needed from here on: read keeps the old state, which project points into and
    // move_project_folder is given, while renamed takes the new name and is the one saved.
    AppConfig renamed = *read;
    std::string error;
    Project* entry = rename_project(renamed, name, new_name, error);
    if (entry == nullptr) {
        refusal = bad_params(error);
        return std::nullopt;
    }
    // A copy, since the commit below overwrites entry->path.
    const std::filesystem::path old_folder = entry->path;
    if (rename_folder) {
        // Handed to move_project_folder so that the save is part of the move and a failed save can
        // still be answered by moving the folder back. entry points into renamed, so the new path
        // is in what gets saved. It uses save_settings, which takes no lock, because
        // registry_lock_ is already held, and it captures locals by reference, so it must not be
        // kept after the call.
        const RenameCommit commit = [&](const std::filesystem::path& new_folder, ServiceRefusal& save_refusal) {
            entry->path = new_folder;
            return save_settings(renamed, save_refusal);
        };
        const auto new_folder = move_project_folder(*read, *project, new_name, data_folder_, commit, refusal);
        if (!new_folder)
            return std::nullopt;
        // The answer is built from renamed, so its path has to be the one the move ended with.
        entry->path = *new_folder;
    } else if (!save_settings(renamed, refusal)) {
        return std::nullopt;
    }
    // Looked up under the new name, then given the old details: renaming shop to store answers
    // store's entry with shop as the old name.
    nlohmann::json result = project_entry(renamed, new_name);
    result[keys::kOldName] = std::string(name);
    result[keys::kOldPath] = path_to_utf8(old_folder);
    result[keys::kOldDatabaseName] = old_database_name;
    return result;
}

}  // namespace zephrakon::service
