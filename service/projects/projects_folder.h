#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "core/settings/app_config.h"
#include "service/projects/config_store.h"

// The folder that new projects go into: the user's choice in config.json, else the default one.
namespace zephrakon::service {

// Where new projects go, as the folders requests report it.
struct ProjectsFolderChoice {
    std::optional<std::filesystem::path> in_use;          // the chosen folder, else the default; none without either
    std::optional<std::filesystem::path> default_folder;  // none without a home folder
    bool custom = false;                                  // the settings hold a choice
};

// The choice these settings make. Reads the environment only.
[[nodiscard]] ProjectsFolderChoice projects_folder_choice(const core::AppConfig& settings);

// The form of the folder that is stored: an existing folder as the project-folder check gives it;
// a folder that doesn't exist yet as its nearest existing folder (checked) with the missing names
// appended. Nothing is created. The reason when it can't hold projects.
[[nodiscard]] base::Result<std::filesystem::path> check_projects_folder(const std::filesystem::path& folder);

class ProjectsFolder {
public:
    explicit ProjectsFolder(ConfigStore& config);

    // The choice as stored; the store's refusals.
    [[nodiscard]] base::Result<ProjectsFolderChoice> choice();

    // Chooses the folder for new projects; no folder (or the default one) means the default. The
    // choice after the change. `bad_params` for a folder that isn't a full path, `bad_folder` for
    // one that can't hold projects or lies in the data folder; checked before the lock.
    [[nodiscard]] base::Result<ProjectsFolderChoice> choose(const std::optional<std::filesystem::path>& folder);

private:
    ConfigStore& config_;  // the settings file; outlives this object
};

}  // namespace zephrakon::service
