#include "service/host/backup_project.h"

#include "core/names/database_names.h"
#include "core/projects/project_list.h"
#include "core/protocol/registry_codes.h"
#include "service/projects/project_loader.h"

namespace zephrakon::service {
using namespace core;
namespace codes = protocol::codes;

base::Result<BackupProject> backup_project(ConfigStore& config, const std::string& name)
{
    const auto settings = config.read();
    if (!settings)
        return base::failed(settings.error());
    const Project* project = find_project(settings->projects, name);
    if (project == nullptr)
        return base::refused(codes::UnknownProject, "there's no project called " + name);
    const ConfigResult loaded = load_project_folder(*project);
    const bool has_database = loaded.settings && loaded.errors.empty() && loaded.settings->database.has_value();
    return BackupProject{project->name, project->path, project->on, has_database, project_database_name(*project)};
}

}  // namespace zephrakon::service
