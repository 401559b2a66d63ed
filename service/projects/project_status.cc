/*
 * Joins a project's registration with what the site plan found for it into one flat status. The
 * site entry refers to its PHP pool and its app by index into the plan's lists, so the entry and
 * the plan must come from the same planning run.
 */
#include "service/projects/project_status.h"

#include "core/names/database_names.h"

namespace zephrakon::service {
using namespace core;

ProjectStatus project_status(const Project& project, const SiteEntry& entry, const SitePlan& plan)
{
    ProjectStatus status;
    status.name = project.name;
    status.path = project.path;
    status.on = project.on;
    status.keep_running = project.keep_running;
    status.state = entry.state;
    status.missing = entry.missing;
    status.database_name = project_database_name(project);
    // An entry without a pool, or with an index past the end, leaves php empty: with two pools
    // only 0 and 1 are looked up.
    if (entry.pool && *entry.pool < plan.pools.size())
        status.php = plan.pools[*entry.pool].php_version;
    status.apache = entry.apache;
    status.static_files = entry.static_files;
    status.php_files = entry.php_files;
    if (entry.app && *entry.app < plan.apps.size()) {
        const AppSpec& app = plan.apps[*entry.app];
        status.app = ProjectAppRuntime{app.kind, app.runtime_version, app.node_version};
    }
    status.problem = entry.problem;
    status.database = entry.database;
    status.wants = entry.settings;
    return status;
}

}  // namespace zephrakon::service
