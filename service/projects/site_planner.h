#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/projects/project_settings.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "service/projects/site_plan.h"

// Builds the site plan out of config.json in memory, a project loader and the installed runtimes.
// Reads project files and folder listings, writes and starts nothing, keeps no state; callers that
// need a consistent config.json hold their own lock around reading it and planning.
namespace zephrakon::service {

// A registered project's settings as loaded from its folder (load_project_folder in practice).
using ProjectLoader = std::function<core::ConfigResult(const core::Project&)>;

// The custom php.ini lines of a PHP series ("8.5").
using CustomLinesReader = std::function<std::string(const std::string& series)>;

// Whether a served folder holds a PHP file (has_php_file, or a cache of its answers).
using PhpFileCheck = std::function<bool(const std::filesystem::path& folder, bool fallback)>;

// One entry per project, then the shared sites and phpMyAdmin, with their pools and apps. Never
// fails as a whole: a site's problem becomes its state and text. Without a reader every series'
// custom lines count as empty, without a PHP file check folders are listed each time. The loader
// must not be empty.
[[nodiscard]] SitePlan plan_site_entries(const core::AppConfig& settings, const ProjectLoader& loader,
                                         const std::vector<core::InstalledRuntime>& installed,
                                         const CustomLinesReader& custom_lines = {},
                                         const PhpFileCheck& php_files = {});

}  // namespace zephrakon::service
