#include "service/projects/project_registry.h"

#include <utility>

#include "core/names/database_names.h"
#include "core/projects/project_file_edits.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "core/settings/config_file.h"
#include "service/projects/folder_keys.h"
#include "service/projects/project_entries.h"
#include "service/projects/rename_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

Refusal unknown_project(std::string_view name)
{
    return {std::string(protocol::codes::UnknownProject), "there's no project called " + std::string(name)};
}

Refusal bad_params(std::string message)
{
    return {std::string(protocol::codes::BadParams), std::move(message)};
}

// The status of a project of these settings; `unknown_project` when it has none.
std::optional<ProjectStatus> status_of(const AppConfig& settings, const std::filesystem::path& data_folder,
                                       std::string_view name, Refusal& refusal)
{
    auto status = project_entry(settings, data_folder, name);
    if (!status)
        refusal = unknown_project(name);
    return status;
}

}  // namespace

ProjectRegistry::ProjectRegistry(ConfigStore& config)
    : config_(config)
{
}

std::optional<ProjectStatus> ProjectRegistry::add(const std::filesystem::path& folder, std::string_view name,
                                                  Refusal& refusal)
{
    const auto hold = config_.lock();
    auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    std::string error;
    const auto added = add_project(*settings, folder, name, error);
    if (!added) {
        refusal = bad_params(error);
        return std::nullopt;
    }
    if (const auto clash = data_folder_clash(added->path, config_.data_folder(), "a project's folder")) {
        refusal = bad_params(*clash);
        return std::nullopt;
    }
    if (!config_.save_locked(*settings, refusal))
        return std::nullopt;
    return status_of(*settings, config_.data_folder(), added->name, refusal);
}

std::optional<Project> ProjectRegistry::remove(std::string_view name, Refusal& refusal)
{
    const auto hold = config_.lock();
    auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    const Project* found = find_project(settings->projects, name);
    if (found == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    Project removed = *found;
    if (!remove_project(*settings, name)) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    if (!config_.save_locked(*settings, refusal))
        return std::nullopt;
    return removed;
}

std::optional<ProjectStatus> ProjectRegistry::set(std::string_view name, std::optional<bool> on,
                                                  std::optional<bool> keep_running, Refusal& refusal)
{
    const auto hold = config_.lock();
    auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    Project* project = find_project(settings->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    if (on)
        project->on = *on;
    if (keep_running)
        project->keep_running = *keep_running;
    if (!config_.save_locked(*settings, refusal))
        return std::nullopt;
    return status_of(*settings, config_.data_folder(), name, refusal);
}

std::optional<ProjectStatus> ProjectRegistry::project_use(std::string_view name, std::string_view key,
                                                          const std::optional<std::string>& value, Refusal& refusal)
{
    const auto hold = config_.lock();
    const auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    // The project file takes "mariadb" for the database too; the request names it one way only.
    const auto runtime_key = key == "mariadb" ? std::nullopt : parse_runtime_key(key);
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
        refusal = {std::string(protocol::codes::ConfigRefused), error};
        return std::nullopt;
    }
    return status_of(*settings, config_.data_folder(), name, refusal);
}

std::optional<std::filesystem::path> ProjectRegistry::project_folder(std::string_view name, Refusal& refusal)
{
    const auto hold = config_.lock();
    const auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    const Project* project = find_project(settings->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    return project->path;
}

std::optional<ProjectList> ProjectRegistry::projects_list(Refusal& refusal)
{
    const auto hold = config_.lock();
    const auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    return ProjectList{project_entries(*settings, config_.data_folder(), &php_files_),
                       settings->projects_dir ? settings->projects_dir : default_projects_dir()};
}

std::optional<AppConfig> ProjectRegistry::check_rename(std::string_view name, std::string_view new_name,
                                                       Refusal& refusal)
{
    const auto hold = config_.lock();
    auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    if (find_project(settings->projects, name) == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    std::string error;
    if (rename_project(*settings, name, new_name, error) == nullptr) {
        refusal = bad_params(error);
        return std::nullopt;
    }
    return settings;
}

std::optional<ProjectRename> ProjectRegistry::rename(std::string_view name, std::string_view new_name,
                                                     bool rename_folder, Refusal& refusal)
{
    const auto hold = config_.lock();
    const auto read = config_.read_locked(refusal);
    if (!read)
        return std::nullopt;
    const Project* project = find_project(read->projects, name);
    if (project == nullptr) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    const std::string old_database_name = project_database_name(*project);
    AppConfig renamed = *read;
    std::string error;
    Project* entry = rename_project(renamed, name, new_name, error);
    if (entry == nullptr) {
        refusal = bad_params(error);
        return std::nullopt;
    }
    const std::filesystem::path old_folder = entry->path;
    if (rename_folder) {
        const RenameCommit commit = [&](const std::filesystem::path& new_folder, Refusal& save_refusal) {
            entry->path = new_folder;
            return config_.save_locked(renamed, save_refusal);
        };
        const auto new_folder = move_project_folder(*read, *project, new_name, config_.data_folder(), commit, refusal);
        if (!new_folder)
            return std::nullopt;
        entry->path = *new_folder;
    } else if (!config_.save_locked(renamed, refusal)) {
        return std::nullopt;
    }
    auto status = status_of(renamed, config_.data_folder(), new_name, refusal);
    if (!status)
        return std::nullopt;
    return ProjectRename{std::move(*status), std::string(name), old_folder, old_database_name};
}

}  // namespace zephrakon::service
