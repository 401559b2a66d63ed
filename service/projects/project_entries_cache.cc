#include "service/projects/project_entries_cache.h"

#include <algorithm>
#include <chrono>

#include "core/settings/data_folder.h"
#include "service/projects/project_entries.h"

namespace zephrakon::service {
namespace {

std::int64_t now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Modified before `before_ns` less a second; what isn't there has settled.
bool settled(const std::optional<platform::FileVersion>& version, std::int64_t before_ns)
{
    const std::int64_t second = std::chrono::nanoseconds(std::chrono::seconds(1)).count();
    return !version || version->modified_ns < before_ns - second;
}

}  // namespace

std::vector<std::filesystem::path> ProjectEntriesCache::project_files_of(const AppConfig& settings)
{
    std::vector<std::filesystem::path> files;
    files.reserve(settings.projects.size());
    for (const auto& project : settings.projects)
        files.push_back(project.path / "zephrakon.json");
    return files;
}

std::vector<ProjectEntriesCache::FolderVersions> ProjectEntriesCache::versions_of(
    const AppConfig& settings, const std::vector<std::filesystem::path>& files,
    const std::vector<std::filesystem::path>& served)
{
    std::vector<FolderVersions> versions;
    versions.reserve(settings.projects.size());
    for (std::size_t index = 0; index < settings.projects.size(); ++index) {
        const std::filesystem::path& folder = settings.projects[index].path;
        FolderVersions found{platform::file_version(folder),
                             index < files.size() ? platform::file_version(files[index]) : std::nullopt,
                             {}};
        // Most projects serve their folder itself.
        if (index < served.size())
            found.served = served[index] == folder ? found.folder : platform::file_version(served[index]);
        versions.push_back(std::move(found));
    }
    return versions;
}

bool ProjectEntriesCache::still_holds(const AppConfig& settings,
                                      const std::optional<platform::FileVersion>& config_version,
                                      const std::vector<InstalledRuntime>& installed) const
{
    return kept_ && config_version && kept_->config == *config_version && kept_->installed == installed &&
        versions_of(settings, kept_->project_files, kept_->served_folders) == kept_->versions;
}

std::vector<ProjectStatus> ProjectEntriesCache::entries(const AppConfig& settings,
                                                        const std::optional<platform::FileVersion>& config_version,
                                                        const std::filesystem::path& data_folder,
                                                        PhpFileCache& php_files)
{
    std::vector<InstalledRuntime> installed = list_installed_runtimes(DataFolder(data_folder).runtimes());
    if (still_holds(settings, config_version, installed))
        return kept_->entries;
    const std::int64_t started = now_ns();
    const std::uint64_t unkept_before = php_files.unkept_answers();
    PlannedEntries planned = planned_entries(settings, installed, &php_files);
    // Looked at after the search: a change during it is younger than `started` and unsettled.
    std::vector<std::filesystem::path> files = project_files_of(settings);
    std::vector<FolderVersions> versions = versions_of(settings, files, planned.served_folders);
    const bool keep =
        config_version && php_files.unkept_answers() == unkept_before &&
        std::all_of(versions.begin(), versions.end(), [started](const FolderVersions& one) {
            return settled(one.folder, started) && settled(one.project_file, started) && settled(one.served, started);
        });
    if (keep)
        kept_ = Kept{*config_version,  std::move(installed), planned.served_folders,
                     std::move(files), std::move(versions),  planned.entries};
    else
        kept_.reset();
    return std::move(planned.entries);
}

}  // namespace zephrakon::service
