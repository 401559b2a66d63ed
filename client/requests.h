#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The requests zeph and the window send, each built once: the method and its params as the
// service reads them. A builder only shapes the params; the service checks them.
namespace zephrakon::client {

// How long the service may take over a request. A slow one reckons sizes, deletes files or starts
// servers: a caller that keeps one connection for the rest sends it on another, so that the others
// don't wait behind it.
enum class Pace : std::uint8_t { quick, slow };

// One request: a method name of core/protocol/methods.h, its params (an object) and its pace, which
// its builder sets.
struct Request {
    std::string_view method;
    nlohmann::json params = nlohmann::json::object();
    Pace pace = Pace::quick;
};

// The PHP or MariaDB series a request is about (its params' "series"); empty when it names none.
[[nodiscard]] std::string request_series(const Request& request);

namespace requests {

// The service itself.
[[nodiscard]] Request status();
[[nodiscard]] Request quit();

// Projects.
[[nodiscard]] Request projects_list();
[[nodiscard]] Request project_on(std::string_view name, bool on);
[[nodiscard]] Request project_keep_running(std::string_view name, bool keep);
[[nodiscard]] Request project_use(std::string_view name, std::string_view key, const nlohmann::json& value);
// `name` is left out when empty: the service names the project after its folder.
[[nodiscard]] Request project_add(std::string_view path, std::string_view name = {});
[[nodiscard]] Request project_remove(std::string_view name, bool drop_database);
[[nodiscard]] Request project_rename(std::string_view name, std::string_view new_name, bool rename_folder);
[[nodiscard]] Request project_php(std::string_view name, const nlohmann::json& extensions, const nlohmann::json& ini);
// `params` as the PHP tab built them (a project's name, extensions and ini).
[[nodiscard]] Request project_php(const nlohmann::json& params);
[[nodiscard]] Request project_log(std::string_view name, std::int64_t lines);
// `params` as the new-project wizard built them.
[[nodiscard]] Request project_create(const nlohmann::json& params);
// A new project from a template in `parent`; a runtime's version of none asks for none of it.
[[nodiscard]] Request project_create(std::string_view template_id, std::string_view name, std::string_view parent,
                                     const std::map<std::string, std::optional<std::string>>& versions);
[[nodiscard]] Request create_job(std::int64_t id);

// Web front and certificates.
[[nodiscard]] Request web_status();
[[nodiscard]] Request web_reload();
[[nodiscard]] Request web_settings();
[[nodiscard]] Request web_settings_change(const nlohmann::json& change);
[[nodiscard]] Request certificate_status();
[[nodiscard]] Request ensure_certificate_authority();
[[nodiscard]] Request remove_certificates();

// PHP series settings.
[[nodiscard]] Request php_series(std::string_view series);
[[nodiscard]] Request php_series_change(std::string_view series, const nlohmann::json& extensions,
                                        const nlohmann::json& ini);
// `params` as the PHP settings page built them (a series, extensions and ini).
[[nodiscard]] Request php_series_change(const nlohmann::json& params);
[[nodiscard]] Request php_custom_ini(std::string_view series);
[[nodiscard]] Request php_final_ini(std::string_view series);

// Databases and the shared sites.
[[nodiscard]] Request databases_list();
[[nodiscard]] Request database_login(std::string_view project);
// One MariaDB series' settings, server and root login, as the settings window's Database page
// asks for them. `params` of the change as the page built them (a series, ini, port, keep_running).
[[nodiscard]] Request mariadb_series(std::string_view series);
[[nodiscard]] Request mariadb_series_change(const nlohmann::json& params);
// `action` is "start", "stop" or "restart".
[[nodiscard]] Request mariadb_server(std::string_view series, std::string_view action);
[[nodiscard]] Request mariadb_custom_ini(std::string_view series);
[[nodiscard]] Request mariadb_final_ini(std::string_view series);
[[nodiscard]] Request mariadb_root_password(std::string_view series);
// Holds the password: the caller wipes the request's params once it has been sent.
[[nodiscard]] Request mariadb_root_password_change(std::string_view series, std::string_view password);
// phpMyAdmin signed in as root of a MariaDB series, in the language of `lang` ("en", "ar", "ku").
[[nodiscard]] Request phpmyadmin_series_login(std::string_view series, std::string_view lang);
[[nodiscard]] Request phpmyadmin_project_login(std::string_view project, std::string_view lang);
[[nodiscard]] Request shared_settings();
// The shared sites' settings without their folder listing.
[[nodiscard]] Request shared_settings_without_folders();
[[nodiscard]] Request shared_settings_change(const nlohmann::json& change);
// A shared-sites change as `change` asks it, answered without the folder listing.
[[nodiscard]] Request without_folder_listing(Request change);
// One change of the shared sites' settings each. No PHP is the newest installed one, no folder the
// default www folder, no MariaDB version no database.
[[nodiscard]] Request shared_on(bool on);
[[nodiscard]] Request shared_php(const std::optional<std::string>& php);
[[nodiscard]] Request shared_web(std::string_view web);
[[nodiscard]] Request shared_folder(const std::optional<std::string>& folder);
[[nodiscard]] Request shared_database(const std::optional<std::string>& mariadb_version);
[[nodiscard]] Request shared_login();

// Runtimes and their jobs.
[[nodiscard]] Request runtimes_list(bool refresh);
[[nodiscard]] Request cached_runtimes_list();
[[nodiscard]] Request installed_runtimes_list();
// Without a version the newest one is installed.
[[nodiscard]] Request runtime_install(std::string_view name, std::optional<std::string_view> version);
[[nodiscard]] Request runtime_remove(std::string_view name, std::string_view version);
// Without a series the default is cleared.
[[nodiscard]] Request runtime_default(std::string_view name, const std::optional<std::string>& series);
[[nodiscard]] Request runtime_job(std::int64_t id);
[[nodiscard]] Request runtime_job_cancel(std::int64_t id);
[[nodiscard]] Request templates_list();
[[nodiscard]] Request updates_status();
[[nodiscard]] Request updates_check();
[[nodiscard]] Request updates_cancel();

// The data folder's folders.
[[nodiscard]] Request projects_folder_change(std::string_view projects_dir);

// Backups.
[[nodiscard]] Request backup_plan(std::string_view project);
[[nodiscard]] Request backup_start(std::string_view project, bool database, const std::optional<std::string>& to);
// `params` as given (a name, a file, the database, the folders left out).
[[nodiscard]] Request backup_start(const nlohmann::json& params);
// The backup dialog's: to its file, leaving out the package folders named.
[[nodiscard]] Request backup_start(std::string_view project, bool database, std::string_view to,
                                   const std::vector<std::string>& leave_out);
[[nodiscard]] Request backup_inspect(std::string_view file);
[[nodiscard]] Request backup_restore(std::string_view project, std::string_view file, bool files, bool database,
                                     bool install);
// `name` is left out when empty: the backup's own name is used.
[[nodiscard]] Request project_from_backup(std::string_view file, bool install, std::string_view name);
[[nodiscard]] Request backup_job(std::uint64_t id);
// backup_job answered once the job has ended or `wait` is over: a follower learns of the end at once.
// A service that doesn't know the wait answers at once.
[[nodiscard]] Request backup_job_waiting(std::uint64_t id, std::chrono::milliseconds wait);
[[nodiscard]] Request backup_job_cancel(std::uint64_t id);

// The folders: where projects are made, the data folder's size, and its clean-up ("logs" or
// "leftovers"). A projects folder of none goes back to the default.
[[nodiscard]] Request folders_get();
[[nodiscard]] Request folders_set(const std::optional<std::string>& projects_dir);
[[nodiscard]] Request folders_clean(std::string_view what);

}  // namespace requests
}  // namespace zephrakon::client
