#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "platform/fs/folder_identity.h"
#include "platform/fs/path_watch.h"
#include "service/projects/php_file_cache.h"
#include "service/projects/project_status.h"

// The project list's entries kept beside everything they were found in: config.json's version, the
// installed runtimes, and the versions of each project's folder, its zephrakon.json and its served
// folder. The windows list the projects every two seconds; while none of these changed, the list
// is answered from what was found before instead of loading and planning every project again. Kept
// only when every version had settled a second before the entries were found (file-system clocks
// step coarser than their nanoseconds, and a change during the search then shows as unsettled) and
// every PHP file answer of the search was kept too. Callers serialise its use (the registry lock).
namespace zephrakon::service {

class ProjectEntriesCache {
public:
    // Every project's status as project_entries finds it. `config_version` is config.json's
    // version when `settings` is what that version always reads as, none when it may not be.
    // `installed` are the runtimes installed now.
    [[nodiscard]] std::vector<ProjectStatus> entries(const core::AppConfig& settings,
                                                     const std::optional<platform::FileVersion>& config_version,
                                                     std::vector<core::InstalledRuntime> installed,
                                                     PhpFileCache& php_files);

private:
    // What one project's entry was found in; none for what wasn't there.
    struct FolderVersions {
        std::optional<platform::FileVersion> folder;
        std::optional<platform::FileVersion> project_file;  // its zephrakon.json
        std::optional<platform::FileVersion> served;
        friend bool operator==(const FolderVersions&, const FolderVersions&) = default;
    };
    struct Kept {
        platform::FileVersion config;
        std::vector<core::InstalledRuntime> installed;
        std::vector<std::filesystem::path> served_folders;  // per project, in the settings' order
        std::vector<std::filesystem::path> project_files;   // each one's zephrakon.json, likewise
        std::vector<FolderVersions> versions;               // likewise
        std::vector<ProjectStatus> entries;
        std::optional<platform::PathWatch> watch;  // the watched projects' folders; none when none could be
        std::vector<bool> watched;                 // per project: its versions needn't be looked at
    };

    // Watches each project's folder with its zephrakon.json, before the search; whether each one is.
    [[nodiscard]] static std::vector<bool> watch_folders(const core::AppConfig& settings,
                                                         std::optional<platform::PathWatch>& watch);
    // Adds the served folders that aren't a project's own, which the search named.
    static void watch_served(const core::AppConfig& settings, const std::vector<std::filesystem::path>& served,
                             std::optional<platform::PathWatch>& watch, std::vector<bool>& watched);

    // Each project's zephrakon.json, built once per search so that a poll's check only looks.
    [[nodiscard]] static std::vector<std::filesystem::path> project_files_of(const core::AppConfig& settings);
    // One project's versions: its folder, `file` and `served` (none for an empty path).
    [[nodiscard]] static FolderVersions versions_of(const std::filesystem::path& folder,
                                                    const std::filesystem::path& file,
                                                    const std::filesystem::path& served);

    // Whether the kept entries still hold: the watch saw nothing, and the projects it doesn't
    // watch have the versions they were kept with.
    [[nodiscard]] bool still_holds(const core::AppConfig& settings,
                                   const std::optional<platform::FileVersion>& config_version,
                                   const std::vector<core::InstalledRuntime>& installed);

    std::optional<Kept> kept_;  // none until a search could be kept, and after one that couldn't
};

}  // namespace zephrakon::service
