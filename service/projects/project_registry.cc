/*
 * Carries out the requests on the registered projects: listing, adding, removing, switching,
 * renaming and choosing a runtime. Each request takes the config lock first and holds it until it
 * returns, so its read, its change and its save form one step for others that take the lock.
 * Changes are made to settings in memory and count only once save_locked succeeds, while
 * project_use edits the project's own file instead. Single answers come from status_of, and the
 * whole list goes through the cache in listed_.
 */
#include "service/projects/project_registry.h"

#include <utility>

#include "core/names/database_names.h"
#include "core/projects/project_file_edits.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "service/projects/folder_keys.h"
#include "service/projects/project_entries.h"
#include "service/projects/rename_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

base::Refusal unknown_project(std::string_view name)
{
    return {std::string(protocol::codes::UnknownProject), "there's no project called " + std::string(name)};
}

base::Refusal bad_params(std::string message)
{
    return {std::string(protocol::codes::BadParams), std::move(message)};
}

// The status of a project of these settings; `unknown_project` when it has none.
base::Result<ProjectStatus> status_of(const AppConfig& settings, const std::filesystem::path& data_folder,
                                      std::string_view name)
{
    auto status = project_entry(settings, data_folder, name);
    if (!status)
        return unknown_project(name);
    return std::move(*status);
}

}  // namespace

ProjectRegistry::ProjectRegistry(ConfigStore& config)
    : config_(config)
    , installed_(DataFolder(config.data_folder()).runtimes())
{
}

base::Result<ProjectStatus> ProjectRegistry::add(const std::filesystem::path& folder, std::string_view name)
{
    const auto hold = config_.lock();
    ZEPH_TRY(auto settings, config_.read_locked());
    const auto added = add_project_to_config(settings, folder, name);
    if (!added)
        return bad_params(added.error());
    // The project is already in `settings` here, but only in memory; returning before the save
    // leaves the stored config as it was.
    if (const auto clash = data_folder_clash(added->path, config_.data_folder(), "a project's folder"))
        return bad_params(*clash);
    ZEPH_TRY_VOID(config_.save_locked(settings));
    // Looked up by the name the new entry got, which is the one the settings now hold.
    return status_of(settings, config_.data_folder(), added->name);
}

base::Result<Project> ProjectRegistry::remove(std::string_view name)
{
    const auto hold = config_.lock();
    ZEPH_TRY(auto settings, config_.read_locked());
    const Project* found = find_project(settings.projects, name);
    if (found == nullptr)
        return unknown_project(name);
    // Copied first, because `found` points into the list that the next call removes the entry
    // from.
    Project removed = *found;
    if (!remove_project_from_config(settings, name))
        return unknown_project(name);
    ZEPH_TRY_VOID(config_.save_locked(settings));
    return removed;
}

base::Result<ProjectStatus> ProjectRegistry::set(std::string_view name, std::optional<bool> on,
                                                 std::optional<bool> keep_running)
{
    const auto hold = config_.lock();
    ZEPH_TRY(auto settings, config_.read_locked());
    Project* project = find_project(settings.projects, name);
    if (project == nullptr)
        return unknown_project(name);
    // A switch given as none keeps its value: with `on` false and `keep_running` none, only `on`
    // changes.
    if (on)
        project->on = *on;
    if (keep_running)
        project->keep_running = *keep_running;
    ZEPH_TRY_VOID(config_.save_locked(settings));
    return status_of(settings, config_.data_folder(), name);
}

base::Result<ProjectStatus> ProjectRegistry::project_use(std::string_view name, std::string_view key,
                                                         const std::optional<std::string>& value)
{
    const auto hold = config_.lock();
    ZEPH_TRY(const auto settings, config_.read_locked());
    // The project file takes "mariadb" for the database too; the request names it one way only.
    const auto runtime_key = key == "mariadb" ? std::nullopt : parse_runtime_key(key);
    // Reached for "mariadb" as well as for unknown keys, and before the name is looked up, so a
    // bad key is reported even when the project doesn't exist either.
    if (!runtime_key)
        return bad_params("the key is php, node, python, database or web");
    const Project* project = find_project(settings.projects, name);
    if (project == nullptr)
        return unknown_project(name);
    // The choice goes into the project's file, so the settings stay const and nothing is saved to
    // the config.
    if (auto set = set_project_setting(project->path, *runtime_key, key, value); !set)
        return base::refused(protocol::codes::ConfigRefused, set.error());
    return status_of(settings, config_.data_folder(), name);
}

base::Result<std::filesystem::path> ProjectRegistry::project_folder(std::string_view name)
{
    const auto hold = config_.lock();
    ZEPH_TRY(const auto settings, config_.read_locked());
    const Project* project = find_project(settings.projects, name);
    if (project == nullptr)
        return unknown_project(name);
    return project->path;
}

base::Result<ProjectList> ProjectRegistry::projects_list()
{
    const auto hold = config_.lock();
    ZEPH_TRY(const auto settings, config_.read_shared_locked());
    const AppConfig& read = *settings;
    // The kept version is asked for under the same lock as the settings were read, so the two
    // belong together; the cache relies on that when it takes an equal version for equal settings.
    // The runtimes are listed at each call, since a change in them also ends the kept list.
    return ProjectList{listed_.entries(read, config_.kept_version_locked(), installed_.list(), php_files_),
                       read.projects_dir ? read.projects_dir : default_projects_dir()};
}

base::Result<AppConfig> ProjectRegistry::check_rename(std::string_view name, std::string_view new_name)
{
    const auto hold = config_.lock();
    ZEPH_TRY(auto settings, config_.read_locked());
    if (find_project(settings.projects, name) == nullptr)
        return unknown_project(name);
    // Renames in the settings read by this call and never saves them, so the caller gets the
    // settings as they would be after the rename while the stored ones keep the old name.
    if (auto renamed = rename_project(settings, name, new_name); !renamed)
        return bad_params(renamed.error());
    return settings;
}

base::Result<ProjectRename> ProjectRegistry::rename(std::string_view name, std::string_view new_name,
                                                    bool rename_folder)
{
    const auto hold = config_.lock();
    ZEPH_TRY(const auto read, config_.read_locked());
    const Project* project = find_project(read.projects, name);
    if (project == nullptr)
        return unknown_project(name);
    // Taken from `read`, which keeps the old entry. `project` points into `read` and `entry` into
    // `renamed`, so the old and the new state stay side by side until the end.
    const std::string old_database_name = project_database_name(*project);
    AppConfig renamed = read;
    auto renamed_entry = rename_project(renamed, name, new_name);
    if (!renamed_entry)
        return bad_params(renamed_entry.error());
    Project* entry = *renamed_entry;
    // Copied before the commit puts the new folder into the entry, because the answer has to name
    // the old one.
    const std::filesystem::path old_folder = entry->path;
    if (rename_folder) {
        // Handed to move_project_folder so that the save is part of the move: it sets the new path
        // in the renamed settings and stores the name and the path in one write. The lock is
        // already held, hence save_locked.
        const RenameCommit commit = [&](const std::filesystem::path& new_folder) {
            entry->path = new_folder;
            return config_.save_locked(renamed);
        };
        ZEPH_TRY(auto new_folder, move_project_folder(read, *project, new_name, config_.data_folder(), commit));
        entry->path = new_folder;
    } else if (auto saved = config_.save_locked(renamed); !saved) {
        // Without a folder move only the name changes, and the entry keeps its path.
        return std::move(saved).refusal();
    }
    // Looked up by the new name in `renamed`, because `read` still has the project under the old
    // one.
    ZEPH_TRY(auto status, status_of(renamed, config_.data_folder(), new_name));
    return ProjectRename{std::move(status), std::string(name), old_folder, old_database_name};
}

}  // namespace zephrakon::service
