/*
 * Supplies the building blocks that fill a plan's entries: settings for a site, its pool, runtime
 * lookups and refusals. A caller gets the effective settings from site_php_settings and passes
 * them to pool_for_site, which joins sites with the same build and settings in one pool. The
 * functions change the plan, entry or context they are given and keep no state of their own, so
 * one context should serve a whole build.
 */
#include "service/projects/plan_steps.h"

#include <system_error>

#include "core/encodings/text_paths.h"
#include "core/names/site_names.h"
#include "core/php/php_effective_settings.h"
#include "service/projects/runtime_choice.h"

namespace zephrakon::service::plan_steps {
using namespace core;

PhpIniSettings site_php_settings(SettingsContext& context, const InstalledRuntime& php, const ProjectSettings* project)
{
    const std::string series = php_series(php.version).value_or(php.version);
    auto cached = context.custom_cache.find(series);
    // Even an empty answer is cached, so the reader runs once per series however many sites use
    // it.
    if (cached == context.custom_cache.end()) {
        std::string lines = context.custom_lines ? context.custom_lines(series) : std::string();
        cached = context.custom_cache.emplace(series, std::move(lines)).first;
    }
    const auto stored = context.series_settings.find(series);
    const PhpSeriesSettings* series_settings = stored == context.series_settings.end() ? nullptr : &stored->second;
    return effective_php_settings(series, series_settings, cached->second, project);
}

std::size_t pool_for_site(SitePlan& plan, const InstalledRuntime& php, const PhpIniSettings& settings,
                          const std::string& site, bool keep_running)
{
    // The name is the pool's identity: it combines the build's version with a key made from the
    // settings, so comparing names is enough to find a match.
    std::string name = "php-" + php.version + settings_key_name_part(php_settings_key(settings));
    // The suffix keeps phpMyAdmin in a pool of its own, even when a project has identical
    // settings.
    if (site == PhpMyAdminSiteName)
        name += "-phpmyadmin";
    std::size_t index = 0;
    while (index < plan.pools.size() && plan.pools[index].name != name)
        ++index;
    if (index == plan.pools.size()) {
        PlanPool pool;
        pool.name = std::move(name);
        pool.php_version = php.version;
        pool.php_folder = php.folder;
        pool.settings = settings;
        plan.pools.push_back(std::move(pool));
    }
    // Taken only after the push_back, which may move the pools in memory. Callers get an index for
    // the same reason: it stays valid as more pools are appended.
    PlanPool& pool = plan.pools[index];
    pool.sites.push_back(site);
    // Once one site asks for it, the pool keeps running, whatever sites are added later.
    pool.keep_running = pool.keep_running || keep_running;
    return index;
}

std::optional<InstalledRuntime> look_up(const std::vector<InstalledRuntime>& installed, SiteEntry& entry,
                                        std::string_view name, std::string_view wanted, std::string missing_text)
{
    auto found = find_php_install(installed, name, wanted);
    if (!found)
        entry.missing.push_back(std::move(missing_text));
    return found;
}

void look_up_database(const std::vector<InstalledRuntime>& installed, SiteEntry& entry)
{
    if (!entry.database)
        return;
    // The result is dropped on purpose; what counts is the missing text that look_up adds to the
    // entry.
    const DatabaseChoice& database = *entry.database;
    (void)look_up(installed, entry, database.engine, database.series, database.engine + " " + database.series);
}

void use_apache(SitePlan& plan, SiteEntry& entry, const InstalledRuntime& apache)
{
    entry.apache = true;
    // The plan holds one Apache build, so the last call decides.
    plan.apache_folder = apache.folder;
    plan.apache_version = apache.version;
}

void refuse(SiteEntry& entry, std::string problem)
{
    entry.state = SiteState::problem;
    entry.problem = std::move(problem);
}

bool has_any_of(const std::filesystem::path& folder, std::string_view characters)
{
    std::string text;
    try {
        text = path_to_utf8(folder);
    } catch (const std::system_error&) {
        // A path that can't be turned into UTF-8 can't be checked, so it counts as having a
        // forbidden character and the caller refuses it.
        return true;
    }
    return text.find_first_of(characters) != std::string::npos;
}

bool folder_has_php(const SettingsContext& context, const std::filesystem::path& folder, bool fallback)
{
    // Calling an empty std::function would throw, hence the test before the fallback to the
    // uncached check.
    return context.php_files ? context.php_files(folder, fallback) : has_php_file(folder, fallback);
}

}  // namespace zephrakon::service::plan_steps
