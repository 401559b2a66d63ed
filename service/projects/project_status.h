#pragma once

#include <nlohmann/json.hpp>

#include "core/app_config.h"
#include "service/projects/site_plan.h"

// The JSON object that describes one project to clients.
namespace zephrakon::service {
using namespace core;

// name, path, on, keep_running, state, missing, database_name always; php, web, static,
// php_files, python or node, node, problem, database and wants when the site entry has them. Pure.
[[nodiscard]] nlohmann::json project_status(const Project& project, const SiteEntry& entry, const SitePlan& plan);

}  // namespace zephrakon::service
