/*
 * Turns the settings and the installed builds into at most two site entries of the plan. Each
 * function either leaves its entry unset, when the feature is off or not installed, or stores one
 * that is ready, needs a download or carries a problem. Missing runtimes are gathered before the
 * state is chosen, so one entry can name several. A site joins a PHP pool only once nothing is
 * missing, and the pools are shared with the projects through pool_for_site.
 */
#include "core/encodings/conf_string.h"
#include "core/names/site_names.h"
#include "core/numbers/version.h"
#include "core/projects/project_list.h"
#include "service/projects/plan_steps.h"
#include "service/projects/runtime_choice.h"
#include "service/projects/shared_settings.h"

// The two entries beside the projects: the shared sites of the www folder and phpMyAdmin.
namespace zephrakon::service::plan_steps {
using namespace core;

void shared_site_entry(SitePlan& plan, SettingsContext& context, const AppConfig& settings,
                       const std::vector<InstalledRuntime>& installed)
{
    SiteEntry entry;
    entry.name = SharedSiteName;
    const auto shared = read_shared_settings(settings);
    if (!shared) {
        refuse(entry, "config.json: " + shared.error());
        plan.shared = std::move(entry);
        return;
    }
    // Switched off is no problem: plan.shared is left untouched. The refusals below do store their
    // entry, so that the user sees the reason.
    if (!shared->on)
        return;
    const auto www = shared_www_dir(*shared);
    if (!www) {
        refuse(entry, "there's no home folder for the www folder; choose one in Settings");
        plan.shared = std::move(entry);
        return;
    }
    entry.folder = *www;
    entry.served_folder = *www;
    entry.database = shared->database;
    // Only whether quoting works matters here; the quoted text isn't used.
    if (!quote_conf_string(*www)) {
        refuse(entry, "the www folder's path has a $ in it, which nginx can't use; choose another folder");
        plan.shared = std::move(entry);
        return;
    }
    const bool apache = shared->web == WebServer::apache;
    // These characters are refused only when Apache serves the folder, so switching to nginx is
    // enough to use such a path.
    if (apache && has_any_of(*www, "[]*?|%\"\\")) {
        refuse(entry,
               "the www folder's path has one of [ ] * ? | % \" \\ in it, which Apache can't use; choose another "
               "folder");
        plan.shared = std::move(entry);
        return;
    }
    // No chosen version becomes an empty text, which asks for no particular series. The missing
    // text follows: "php" without a choice, "php 8.4" with one.
    const std::string wanted = shared->php.value_or("");
    const auto php = look_up(installed, entry, "php", wanted, wanted.empty() ? "php" : "php " + wanted);
    std::optional<InstalledRuntime> apache_build;
    if (apache) {
        apache_build = find_apache_install(installed, settings);
        if (!apache_build)
            entry.missing.push_back("apache");
    }
    look_up_database(installed, entry);
    entry.settings = shared_site_settings(*shared, php ? php->version : wanted);
    // look_up adds to `missing` whenever it finds nothing, so an empty list guarantees that `php`
    // holds a value and may be dereferenced. Keep that link when adding another lookup.
    if (entry.missing.empty()) {
        const PhpIniSettings php_settings = site_php_settings(context, *php, nullptr);
        entry.pool = pool_for_site(plan, *php, php_settings, entry.name, false);
        entry.state = SiteState::ready;
        if (apache_build)
            use_apache(plan, entry, *apache_build);
    } else {
        entry.state = SiteState::needs_download;
    }
    plan.shared = std::move(entry);
}

void phpmyadmin_site_entry(SitePlan& plan, SettingsContext& context, const AppConfig& settings,
                           const std::vector<InstalledRuntime>& installed)
{
    const auto phpmyadmin = find_php_install(installed, "phpmyadmin", "");
    if (!phpmyadmin)
        return;
    SiteEntry entry;
    entry.name = PhpMyAdminSiteName;
    entry.folder = phpmyadmin->folder;
    entry.served_folder = phpmyadmin->folder;
    plan.phpmyadmin_version = phpmyadmin->version;
    // The first matching case wins, so a project that takes the address is reported before a bad
    // path or a missing PHP.
    if (find_project(settings.projects, PhpMyAdminName)) {
        refuse(entry, "the project phpmyadmin has the address phpmyadmin.localhost, so phpMyAdmin can't use it");
    } else if (!quote_conf_string(phpmyadmin->folder)) {
        refuse(entry, "phpMyAdmin's folder path has a $ in it, which nginx can't use");
    } else if (const auto php = find_php_install(installed, "php", ""); !php) {
        entry.state = SiteState::needs_download;
        entry.missing = {"php"};
    } else {
        // A copy for this site, changed before pool_for_site because that derives the pool's name
        // from the settings. Setting the values afterwards would leave them out of the pool.
        PhpIniSettings php_settings = site_php_settings(context, *php, nullptr);
        // phpMyAdmin's own notices are no help to its users.
        php_settings.project_ini["display_errors"] = "Off";
        php_settings.project_ini["display_startup_errors"] = "Off";
        const auto version = parse_version(php->version);
        const auto deprecations_from = parse_version("8.4");
        // PHP 8.5.1 gets this value and 8.3.14 doesn't. If the version can't be parsed,
        // error_reporting stays as the settings have it.
        if (version && deprecations_from && compare_versions(*version, *deprecations_from) >= 0)
            php_settings.project_ini["error_reporting"] = "E_ALL & ~E_DEPRECATED";
        entry.pool = pool_for_site(plan, *php, php_settings, entry.name, false);
        entry.state = SiteState::ready;
    }
    plan.phpmyadmin = std::move(entry);
}

}  // namespace zephrakon::service::plan_steps
