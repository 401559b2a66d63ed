#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/runtimes/kept_runtimes.h"
#include "core/settings/app_config.h"
#include "service/projects/config_store.h"
#include "service/projects/php_file_cache.h"
#include "service/projects/project_entries_cache.h"
#include "service/projects/project_status.h"

// The registered projects of config.json: added, changed, looked up, renamed and removed, each
// through the store's read-change-save under the registry lock.
namespace zephrakon::service {

class ProjectRegistry {
public:
    explicit ProjectRegistry(ConfigStore& config);

    [[nodiscard]] const std::filesystem::path& data_folder() const { return config_.data_folder(); }

    // Registers the folder (a full path) under the name, or one made from the folder when the name
    // is empty; the new project is off. Its status entry; `bad_params` with the list rule it broke.
    [[nodiscard]] base::Result<ProjectStatus> add(const std::filesystem::path& folder, std::string_view name);

    // Forgets the project and saves; the project as it was registered, so that what belonged to it
    // (its database) can go after it is no longer registered. `unknown_project` when there is none.
    [[nodiscard]] base::Result<core::Project> remove(std::string_view name);

    // Switches the project on or off and sets keep_running, each when given; saves also when
    // neither is. The project's status entry.
    [[nodiscard]] base::Result<ProjectStatus> set(std::string_view name, std::optional<bool> on,
                                                  std::optional<bool> keep_running);

    // Writes one runtime member (php, node, python, database or web; no value removes it) into the
    // project's own zephrakon.json; config.json is not changed. The project's status entry;
    // `bad_params` for another key, `config_refused` when the file can't be changed.
    [[nodiscard]] base::Result<ProjectStatus> project_use(std::string_view name, std::string_view key,
                                                          const std::optional<std::string>& value);

    // The project's folder; `unknown_project`.
    [[nodiscard]] base::Result<std::filesystem::path> project_folder(std::string_view name);

    // Every project's status entry and the projects folder.
    [[nodiscard]] base::Result<ProjectList> projects_list();

    // The settings as they would be after renaming; nothing is saved or moved.
    [[nodiscard]] base::Result<core::AppConfig> check_rename(std::string_view name, std::string_view new_name);

    // Renames the project and, when asked, its folder (moved back when the settings can't be
    // saved). The renamed project's status entry with its old name, folder and database name.
    [[nodiscard]] base::Result<ProjectRename> rename(std::string_view name, std::string_view new_name,
                                                     bool rename_folder);

private:
    ConfigStore& config_;           // the settings file; outlives this object
    PhpFileCache php_files_;        // what the project list found in the served folders
    ProjectEntriesCache listed_;    // the project list's entries while what they were found in holds; under the lock
    core::KeptRuntimes installed_;  // the installed runtimes the list's entries are planned over
};

}  // namespace zephrakon::service
