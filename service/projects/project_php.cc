#include "core/projects/project_file_edits.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "service/projects/php_settings_service.h"
#include "service/projects/project_entries.h"

// One project's own PHP changes, kept in its zephrakon.json.
namespace zephrakon::service {
using namespace core;

namespace {

Refusal unknown_project(std::string_view name)
{
    return {std::string(protocol::codes::UnknownProject), "there's no project called " + std::string(name)};
}

}  // namespace

std::optional<ProjectStatus> PhpSettingsService::change_project(std::string_view name, const ProjectPhpChanges& changes,
                                                                Refusal& refusal)
{
    const auto hold = config_.lock();
    const auto settings = config_.read_locked(refusal);
    if (!settings)
        return std::nullopt;
    const Project* project = find_project(settings->projects, name);
    if (!project) {
        refusal = unknown_project(name);
        return std::nullopt;
    }
    std::string error;
    if (!set_project_php(project->path, changes.extensions, changes.ini, error)) {
        refusal = {std::string(protocol::codes::ConfigRefused), error};
        return std::nullopt;
    }
    auto status = project_entry(*settings, config_.data_folder(), name);
    if (!status)
        refusal = unknown_project(name);
    return status;
}

}  // namespace zephrakon::service
