#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/php/php_settings.h"
#include "core/projects/project_settings.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"
#include "service/projects/site_plan.h"
#include "service/projects/site_planner.h"

// The steps of one plan build that the project, shared and phpMyAdmin entries have in common.
// Internal to the site planner.
namespace zephrakon::service::plan_steps {

// What one build reads at most once: config.json's php settings, and each series' custom lines.
struct SettingsContext {
    std::map<std::string, core::PhpSeriesSettings> series_settings;
    CustomLinesReader custom_lines;
    std::map<std::string, std::string> custom_cache;
    PhpFileCheck php_files;  // has_php_file when empty
};

// Whether the served folder holds a PHP file, through the context's check.
[[nodiscard]] bool folder_has_php(const SettingsContext& context, const std::filesystem::path& folder, bool fallback);

// The effective PHP settings of a site on this build; no project for the shared sites and phpMyAdmin.
[[nodiscard]] core::PhpIniSettings site_php_settings(SettingsContext& context, const core::InstalledRuntime& php,
                                                     const core::ProjectSettings* project);

// The index of the pool of that build and settings (appended when new), with the site added.
[[nodiscard]] std::size_t pool_for_site(SitePlan& plan, const core::InstalledRuntime& php,
                                        const core::PhpIniSettings& settings, const std::string& site,
                                        bool keep_running);

// find_php_install, recording `missing_text` in the entry when nothing is found.
std::optional<core::InstalledRuntime> look_up(const std::vector<core::InstalledRuntime>& installed, SiteEntry& entry,
                                              std::string_view name, std::string_view wanted, std::string missing_text);

// The database's MariaDB build, recorded as "mariadb 11.4" when missing.
void look_up_database(const std::vector<core::InstalledRuntime>& installed, SiteEntry& entry);

// Marks the entry as served through this Apache and makes it the plan's.
void use_apache(SitePlan& plan, SiteEntry& entry, const core::InstalledRuntime& apache);

// Sets state problem with the text.
void refuse(SiteEntry& entry, std::string problem);

// Whether the text holds one of the characters.
[[nodiscard]] bool has_any_of(const std::filesystem::path& folder, std::string_view characters);

// Fill plan.shared and plan.phpmyadmin; called after the projects.
void shared_site_entry(SitePlan& plan, SettingsContext& context, const core::AppConfig& settings,
                       const std::vector<core::InstalledRuntime>& installed);
void phpmyadmin_site_entry(SitePlan& plan, SettingsContext& context, const core::AppConfig& settings,
                           const std::vector<core::InstalledRuntime>& installed);

}  // namespace zephrakon::service::plan_steps
