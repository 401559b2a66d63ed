/*
 * Answers repeated requests for the project list from one kept search for as long as nothing it
 * rested on has changed. entries asks still_holds first; on a no it drops the kept search, watches
 * the project folders, plans every project anew, adds the served folders to the watch and then
 * takes the versions. That order matters, because a change made while the search runs must show up
 * either in the watch or as an unsettled version. A result that can't be kept is still returned,
 * and the next call searches again.
 */
#include "service/projects/project_entries_cache.h"

#include <algorithm>
#include <chrono>

#include "service/projects/project_entries.h"

namespace zephrakon::service {
using namespace core;
using platform::settled_before;

std::vector<std::filesystem::path> ProjectEntriesCache::project_files_of(const AppConfig& settings)
{
    std::vector<std::filesystem::path> files;
    files.reserve(settings.projects.size());
    for (const auto& project : settings.projects)
        files.push_back(project.path / "zephrakon.json");
    return files;
}

ProjectEntriesCache::FolderVersions ProjectEntriesCache::versions_of(const std::filesystem::path& folder,
                                                                     const std::filesystem::path& file,
                                                                     const std::filesystem::path& served)
{
    // An empty `file` or `served` gives none without touching the disk.
    FolderVersions found{
        platform::file_version(folder), file.empty() ? std::nullopt : platform::file_version(file), {}};
    // Most projects serve their folder itself.
    if (!served.empty())
        found.served = served == folder ? found.folder : platform::file_version(served);
    return found;
}

std::vector<bool> ProjectEntriesCache::watch_folders(const AppConfig& settings,
                                                     std::optional<platform::PathWatch>& watch)
{
    std::vector<bool> watched(settings.projects.size(), false);
    // When no watch can be made, every flag stays false and still_holds compares the versions of
    // each project instead.
    if (base::Result<platform::PathWatch> made = platform::PathWatch::create())
        watch.emplace(std::move(*made));
    for (std::size_t index = 0; watch && index < settings.projects.size(); ++index)
        watched[index] = watch->watch(settings.projects[index].path, {"zephrakon.json"}).ok();
    return watched;
}

void ProjectEntriesCache::watch_served(const AppConfig& settings, const std::vector<std::filesystem::path>& served,
                                       std::optional<platform::PathWatch>& watch, std::vector<bool>& watched)
{
    // A project stays watched only if its own folder and its served folder both are. When the
    // project folder is watched but watching its separate served folder fails, the flag goes back
    // to false and its versions are compared at each poll. A true flag also means `watch` has a
    // value, so it can be used here unchecked.
    for (std::size_t index = 0; index < watched.size(); ++index) {
        if (index >= served.size())
            watched[index] = false;
        else if (watched[index] && served[index] != settings.projects[index].path)
            watched[index] = watch->watch(served[index]).ok();
    }
}

bool ProjectEntriesCache::still_holds(const AppConfig& settings,
                                      const std::optional<platform::FileVersion>& config_version,
                                      const std::vector<InstalledRuntime>& installed)
{
    // An equal config version stands for equal settings, so the projects aren't compared one by
    // one. The size check keeps the indexes of the loop below inside the kept lists.
    if (!kept_ || !config_version || kept_->config != *config_version || kept_->installed != installed ||
        kept_->versions.size() != settings.projects.size())
        return false;
    // One watch covers all the watched projects, so a change in any of them ends the whole kept
    // list.
    if (kept_->watch && kept_->watch->changed())
        return false;
    for (std::size_t index = 0; index < settings.projects.size(); ++index) {
        if (!kept_->watched[index] &&
            versions_of(settings.projects[index].path, kept_->project_files[index], kept_->served_folders[index]) !=
                kept_->versions[index])
            return false;
    }
    return true;
}

std::vector<ProjectStatus> ProjectEntriesCache::entries(const AppConfig& settings,
                                                        const std::optional<platform::FileVersion>& config_version,
                                                        std::vector<InstalledRuntime> installed,
                                                        PhpFileCache& php_files)
{
    if (still_holds(settings, config_version, installed))
        return kept_->entries;
    // Dropped before the new search, so a search that can't be kept leaves no older answer behind.
    kept_.reset();
    const std::int64_t started = platform::file_clock_now_ns();
    // Compared again after the search: a higher count means some PHP file answer wasn't kept, and
    // then this list isn't either.
    const std::uint64_t unkept_before = php_files.unkept_answers();
    // Watched before the search: a change during it shows at the next poll.
    std::optional<platform::PathWatch> watch;
    std::vector<bool> watched = watch_folders(settings, watch);
    PlannedEntries planned = planned_entries(settings, installed, &php_files);
    watch_served(settings, planned.served_folders, watch, watched);
    // Looked at after the search: a change during it is younger than `started` and unsettled.
    std::vector<std::filesystem::path> files = project_files_of(settings);
    std::vector<FolderVersions> versions;
    versions.reserve(settings.projects.size());
    for (std::size_t index = 0; index < settings.projects.size(); ++index)
        versions.push_back(versions_of(settings.projects[index].path, files[index],
                                       index < planned.served_folders.size() ? planned.served_folders[index]
                                                                             : std::filesystem::path()));
    // Without a config version there would be nothing to tell a later change of the settings by,
    // so such a list is never kept.
    const bool keep = config_version && php_files.unkept_answers() == unkept_before &&
        std::all_of(versions.begin(), versions.end(), [started](const FolderVersions& one) {
                          return settled_before(one.folder, started) && settled_before(one.project_file, started) &&
                              settled_before(one.served, started);
                      });
    if (keep)
        kept_ = Kept{*config_version,     std::move(installed), planned.served_folders, std::move(files),
                     std::move(versions), planned.entries,      std::move(watch),       std::move(watched)};
    // kept_ got its own copy of the entries above, so these can be moved out.
    return std::move(planned.entries);
}

}  // namespace zephrakon::service
