#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_spec.h"
#include "core/php/php_pool_plan.h"
#include "core/projects/project_settings.h"

// Which sites exist at one moment and how each is served: a plain value, built afresh by
// plan_site_entries each time somebody needs it, read and dropped by its caller.
namespace zephrakon::service {

enum class SiteState : std::uint8_t { off = 0, ready = 1, needs_download = 2, problem = 3 };

// One site: a registered project, the shared sites ("_shared") or phpMyAdmin ("_phpmyadmin").
// `pool` and `app` are set only when ready, never both; `missing` is non-empty exactly when
// needs_download; `problem` exactly when problem.
struct SiteEntry {
    std::string name;
    std::filesystem::path folder;         // the project folder, the www folder, phpMyAdmin's install
    std::filesystem::path served_folder;  // folder, or folder joined with the project's root
    SiteState state = SiteState::off;
    std::optional<std::size_t> pool;   // index into SitePlan::pools
    std::optional<std::size_t> app;    // index into SitePlan::apps
    bool apache = false;               // served through the Apache backend
    bool static_files = false;         // plain files: no PHP, no app
    bool php_files = false;            // PHP is off but the served folder holds a .php file
    std::vector<std::string> missing;  // "php", "apache", or a name, a space and a version
    std::string problem;               // why the site can't be served
    std::optional<core::DatabaseChoice> database;
    std::optional<core::ProjectSettings> settings;  // as loaded; absent for phpMyAdmin
};

// One php-cgi pool of the plan.
using PlanPool = core::PhpPoolPlan;

struct SitePlan {
    std::vector<SiteEntry> entries;       // one per registered project, in config.json's order
    std::optional<SiteEntry> shared;      // absent when the shared sites are off
    std::optional<SiteEntry> phpmyadmin;  // absent when no phpMyAdmin is installed
    std::string phpmyadmin_version;
    std::vector<PlanPool> pools;          // in the order sites first asked for them
    std::vector<core::AppSpec> apps;      // in project order
    std::filesystem::path apache_folder;  // the Apache build for sites with `apache`; else empty
    std::string apache_version;
};

}  // namespace zephrakon::service
