/*
 * Finds the data folder from the environment and builds the paths below it. The members of
 * DataFolder join fixed names to its root, while the free functions do the same for code that is
 * handed only the web folder. Both go through the same helpers where they overlap, so a folder
 * keeps one spelling. Text that comes from a caller, such as a series or a site, is converted from
 * UTF-8 before it is joined.
 */
#include "core/settings/data_folder.h"

#include <cstdlib>
#include <string>

#include "core/encodings/text_paths.h"

namespace zephrakon::core {

namespace fs = std::filesystem;

std::string_view platform_tag()
{
    return "linux-x64";
}

std::optional<std::filesystem::path> env_absolute_path(const char* name)
{
    const char* value = std::getenv(name);
    // A relative value is ignored whatever its bytes, so only a full path is read as UTF-8.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return utf8_to_path(value);
}

std::optional<std::filesystem::path> locate_data_folder()
{
    // Used exactly as given, with no "zephrakon" added, unlike the two fallbacks below. A relative
    // value counts as unset, so the search goes on to the next variable.
    if (auto explicit_folder = env_absolute_path("ZEPHRAKON_DATA_DIR"))
        return explicit_folder;
    if (auto data_home = env_absolute_path("XDG_DATA_HOME"))
        return *data_home / "zephrakon";
    // With HOME=/home/ann and neither of the others set, the result is
    // /home/ann/.local/share/zephrakon.
    if (auto home = env_absolute_path("HOME"))
        return *home / ".local" / "share" / "zephrakon";
    return std::nullopt;
}

fs::path DataFolder::config_file() const
{
    return root_ / "config.json";
}

fs::path DataFolder::integration_file() const
{
    return root_ / "integration.json";
}

fs::path DataFolder::window_settings_file() const
{
    return root_ / "window.json";
}

fs::path DataFolder::service_log() const
{
    return root_ / "logs" / "zephrakond.log";
}

fs::path DataFolder::downloads() const
{
    return root_ / "downloads";
}

fs::path DataFolder::runtimes() const
{
    return root_ / "runtimes";
}

fs::path DataFolder::updates() const
{
    return root_ / "updates";
}

fs::path DataFolder::shims() const
{
    return root_ / "shims";
}

fs::path DataFolder::templates() const
{
    return root_ / "templates";
}

fs::path DataFolder::template_job_work(std::int64_t id) const
{
    // Job 7 works in templates/job-7. Backup jobs use the same pattern below another folder, so
    // equal ids don't collide.
    return templates() / ("job-" + std::to_string(id));
}

fs::path DataFolder::secrets() const
{
    return root_ / "secrets";
}

fs::path DataFolder::certs() const
{
    return root_ / "certs";
}

fs::path DataFolder::phpmyadmin() const
{
    return root_ / "phpmyadmin";
}

fs::path DataFolder::web() const
{
    return root_ / "web";
}

fs::path DataFolder::web_logs() const
{
    // Goes through the free function, so code that holds only the web folder arrives at the same
    // path.
    return web_logs_folder(web());
}

fs::path DataFolder::web_apps() const
{
    return app_logs_folder(web());
}

fs::path DataFolder::cli_php() const
{
    return root_ / "cli" / "php";
}

fs::path DataFolder::php_custom_ini(std::string_view series) const
{
    // The series is a folder level of its own: "8.3" gives php/8.3/custom.ini.
    return root_ / "php" / utf8_to_path(series) / "custom.ini";
}

fs::path DataFolder::apache_custom_conf() const
{
    return root_ / "apache" / "custom.conf";
}

fs::path DataFolder::apache_final_conf() const
{
    return root_ / "apache" / "final-httpd.conf";
}

fs::path DataFolder::mariadb_custom_ini(std::string_view series) const
{
    return root_ / "mariadb" / utf8_to_path(series) / "custom.ini";
}

fs::path DataFolder::database_homes() const
{
    return root_ / "data";
}

fs::path DataFolder::mariadb_home(std::string_view series) const
{
    // Prefix and series are joined as text first, because '/' between paths would make two levels:
    // "11.4" gives data/mariadb-11.4, not data/mariadb-/11.4.
    return database_homes() / utf8_to_path("mariadb-" + std::string(series));
}

fs::path DataFolder::backup_work() const
{
    return root_ / "backups";
}

fs::path DataFolder::backup_job_work(std::int64_t id) const
{
    return backup_work() / ("job-" + std::to_string(id));
}

fs::path DataFolder::interrupted_backup_work() const
{
    // Shares its parent with the job folders but can't clash with one, since their names begin
    // with "job-".
    return backup_work() / "interrupted";
}

fs::path DataFolder::saved_databases() const
{
    // Lies beside the backup working folder, not inside it, so removing that folder leaves these
    // databases alone.
    return root_ / "backups-saved";
}

fs::path DataFolder::manifest() const
{
    return root_ / "state" / "manifest.json";
}

fs::path DataFolder::manifest_signature() const
{
    return root_ / "state" / "manifest.json.sig";
}

fs::path DataFolder::manifest_state() const
{
    return root_ / "state" / "manifest-state.json";
}

fs::path DataFolder::process_groups() const
{
    return root_ / "state" / "process-groups";
}

fs::path DataFolder::computer_id() const
{
    return root_ / "state" / "computer-id";
}

fs::path DataFolder::backup_leftovers() const
{
    return root_ / "state" / "backup-leftovers";
}

fs::path web_logs_folder(const fs::path& web_folder)
{
    return web_folder / "logs";
}

fs::path site_logs_folder(const fs::path& web_folder)
{
    return web_logs_folder(web_folder) / "sites";
}

fs::path site_log_path(const fs::path& web_folder, std::string_view site)
{
    // The ending is added as text, so dots in the name survive: "shop.test" gives shop.test.log,
    // where replace_extension would give shop.log.
    return site_logs_folder(web_folder) / utf8_to_path(std::string(site) + ".log");
}

fs::path app_logs_folder(const fs::path& web_folder)
{
    return web_folder / "apps";
}

fs::path app_log_path(const fs::path& web_folder, std::string_view app)
{
    // Apps lie directly in web/apps, one level higher than the sites' logs in web/logs/sites, so
    // an app and a site of the same name keep separate logs.
    return app_logs_folder(web_folder) / utf8_to_path(std::string(app) + ".log");
}

fs::path web_temp_folder(const fs::path& web_folder)
{
    return web_folder / "temp";
}

fs::path php_pool_folder(const fs::path& web_folder, std::string_view pool)
{
    // Each pool name gets a folder of its own, so pools with different names don't share sessions
    // or uploads.
    return web_folder / "pools" / utf8_to_path(pool);
}

}  // namespace zephrakon::core
