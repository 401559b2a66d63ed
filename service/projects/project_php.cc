/*
 * Writes one project's PHP changes into its project file and answers with the status worked out
 * afterwards. The config lock is held from the lookup of the name to the finished status, and the
 * settings themselves are only read.
 */
#include "core/projects/project_file_edits.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/project_entries.h"

// One project's own PHP changes, kept in its zephrakon.json.
namespace zephrakon::service {
using namespace core;

namespace {

base::Refusal unknown_project(std::string_view name)
{
    return base::refused(protocol::codes::UnknownProject, "there's no project called " + std::string(name));
}

}  // namespace

base::Result<ProjectStatus> PhpSettingsService::change_project(std::string_view name, const ProjectPhpChanges& changes)
{
    const auto hold = config_.lock();
    ZEPH_TRY(auto settings, config_.read_locked());
    const Project* project = find_project(settings.projects, name);
    if (!project)
        return unknown_project(name);
    if (auto set = set_project_php(project->path, changes.extensions, changes.ini); !set)
        return base::refused(protocol::codes::ConfigRefused, set.error());
    // Loads the project's folder again, so the status comes from the file as it is after the edit.
    auto status = project_entry(settings, config_.data_folder(), name);
    if (!status)
        return unknown_project(name);
    return std::move(*status);
}

}  // namespace zephrakon::service
