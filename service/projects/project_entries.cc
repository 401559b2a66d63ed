/*
 * Turns the settings into one status record per project by planning all the projects together and
 * then reading each one's share back out of the plan. project_entry narrows the settings to a
 * single project and goes through project_entries, which lists the installed runtimes and hands
 * them to planned_entries, where the planning is done.
 */
#include "service/projects/project_entries.h"

#include <algorithm>

#include "core/runtimes/installed_runtimes.h"
#include "core/settings/data_folder.h"
#include "service/projects/project_loader.h"
#include "service/projects/site_planner.h"

namespace zephrakon::service {
using namespace core;

PlannedEntries planned_entries(const AppConfig& settings, const std::vector<InstalledRuntime>& installed,
                               PhpFileCache* php_files)
{
    // The plan describes every project as if it were served; the ones that are off say so after.
    AppConfig all_on = settings;
    // Switched on in the copy only, so `settings` still has the real switches when the loop below
    // needs them.
    for (Project& project : all_on.projects)
        project.on = true;
    PhpFileCheck check;
    if (php_files != nullptr)
        check = php_files->as_check();
    const SitePlan plan = plan_site_entries(all_on, load_project_folder, installed, {}, check);
    PlannedEntries planned;
    // Projects and plan entries are paired by position, so both lists must stay in the settings'
    // order; the second bound keeps a shorter plan from being read past its end.
    for (std::size_t index = 0; index < settings.projects.size() && index < plan.entries.size(); ++index) {
        const Project& project = settings.projects[index];
        ProjectStatus entry = project_status(project, plan.entries[index], plan);
        if (!project.on)
            entry.state = SiteState::off;
        planned.entries.push_back(std::move(entry));
        planned.served_folders.push_back(plan.entries[index].served_folder);
    }
    return planned;
}

std::vector<ProjectStatus> project_entries(const AppConfig& settings, const std::filesystem::path& data_folder,
                                           PhpFileCache* php_files)
{
    return planned_entries(settings, list_installed_runtimes(DataFolder(data_folder).runtimes()), php_files).entries;
}

std::optional<ProjectStatus> project_entry(const AppConfig& settings, const std::filesystem::path& data_folder,
                                           std::string_view name)
{
    // A project's plan doesn't depend on the others', so only its own folder is loaded and looked at.
    const auto found = std::find_if(settings.projects.begin(), settings.projects.end(),
                                    [name](const Project& project) { return project.name == name; });
    if (found == settings.projects.end())
        return std::nullopt;
    AppConfig alone = settings;
    alone.projects = {*found};
    // No cache is passed here, so the planner gets an empty PHP file check.
    std::vector<ProjectStatus> entries = project_entries(alone, data_folder);
    if (entries.empty())
        return std::nullopt;
    return std::move(entries.front());
}

}  // namespace zephrakon::service
