#pragma once

#include <nlohmann/json.hpp>

#include "service/projects/project_status.h"

// The project records as the project requests answer them.
namespace zephrakon::service {

// name, path, on, keep_running, state, missing, database_name always; php, web, static,
// php_files, python or node, node, problem, database and wants when the status has them; then
// the web front's members of the site over them.
[[nodiscard]] nlohmann::json project_status_json(const ProjectStatus& status);

// {"projects": [status entries], "projects_dir": folder text or null}.
[[nodiscard]] nlohmann::json project_list_json(const ProjectList& list);

// The renamed project's status entry with old_name, old_path and old_database_name.
[[nodiscard]] nlohmann::json project_rename_json(const ProjectRename& renamed);

}  // namespace zephrakon::service
