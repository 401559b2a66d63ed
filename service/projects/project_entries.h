#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "service/projects/php_file_cache.h"
#include "service/projects/project_status.h"

// The status records of the registered projects, as the project requests answer them.
namespace zephrakon::service {

// Every project's status and the folder its site serves, in the settings' order.
struct PlannedEntries {
    std::vector<ProjectStatus> entries;
    std::vector<std::filesystem::path> served_folders;
};

// The same from the runtimes given.
[[nodiscard]] PlannedEntries planned_entries(const core::AppConfig& settings,
                                             const std::vector<core::InstalledRuntime>& installed,
                                             PhpFileCache* php_files);

// Every project's status, built from the settings and the runtimes installed in the data folder as
// they are now; loads each project's folder. With a cache, a folder's PHP files are looked for
// only when its listing changed.
[[nodiscard]] std::vector<ProjectStatus> project_entries(const core::AppConfig& settings,
                                                         const std::filesystem::path& data_folder,
                                                         PhpFileCache* php_files = nullptr);

// The status of that project, as project_entries gives it, from its own folder alone; none when
// the settings have no project of that name.
[[nodiscard]] std::optional<ProjectStatus> project_entry(const core::AppConfig& settings,
                                                         const std::filesystem::path& data_folder,
                                                         std::string_view name);

}  // namespace zephrakon::service
