#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/app_config.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/service_refusal.h"

// The one object through which the running service reads and changes config.json. It keeps no
// copy of the settings: every operation takes the registry lock, reads the file afresh, changes it
// in memory, saves it atomically and releases the lock after the save, so two requests never lose
// each other's changes. The registry lock is a leaf lock: nothing else is locked while it is held.
namespace zephrakon::service {
using namespace core;

// What the settings probes of PHP and MariaDB builds remember while the service runs.
struct ProbeRecords {
    std::mutex lock;                                                         // guards the two below only
    std::set<std::string> failed;                                            // keys whose probe failed outright
    std::map<std::string, std::chrono::steady_clock::time_point> timed_out;  // key -> last probe that ran out of time
};

class ProjectService {
public:
    // A change of the settings in memory; false with the reason in the refusal, and nothing is saved.
    using ConfigChange = std::function<bool(AppConfig& settings, ServiceRefusal& refusal)>;

    explicit ProjectService(std::filesystem::path data_folder);
    ProjectService(const ProjectService&) = delete;
    ProjectService& operator=(const ProjectService&) = delete;

    [[nodiscard]] const std::filesystem::path& data_folder() const { return data_folder_; }

    // config.json as it is now; `config_unreadable` when it can't be read or isn't valid.
    [[nodiscard]] std::optional<AppConfig> read_settings_locked(ServiceRefusal& refusal);

    // Reads, changes and saves under the lock; the settings as saved. `config_unreadable`,
    // `config_unwritable`, or the change's own refusal.
    [[nodiscard]] std::optional<AppConfig> edit_config(const ConfigChange& change, ServiceRefusal& refusal);

    // Registers the folder (a full path) under the name, or one made from the folder when the name
    // is empty; the new project is off. Its status entry; `bad_params` with the list rule it broke.
    [[nodiscard]] std::optional<nlohmann::json> add(const std::filesystem::path& folder, std::string_view name,
                                                    ServiceRefusal& refusal);

    // Forgets the project and saves; the project as it was registered, so that what belonged to it
    // (its database) can go after it is no longer registered. `unknown_project` when there is none.
    [[nodiscard]] std::optional<Project> remove(std::string_view name, ServiceRefusal& refusal);

    // Switches the project on or off and sets keep_running, each when given; saves also when
    // neither is. The project's status entry.
    [[nodiscard]] std::optional<nlohmann::json> set(std::string_view name, std::optional<bool> on,
                                                    std::optional<bool> keep_running, ServiceRefusal& refusal);

    // Writes one runtime member (php, node, python, database or web; no value removes it) into the
    // project's own zephrakon.json; config.json is not changed. The project's status entry;
    // `bad_params` for another key, `config_refused` when the file can't be changed.
    [[nodiscard]] std::optional<nlohmann::json> project_use(std::string_view name, std::string_view key,
                                                            const std::optional<std::string>& value,
                                                            ServiceRefusal& refusal);

    // The project's folder; `unknown_project`.
    [[nodiscard]] std::optional<std::filesystem::path> project_folder(std::string_view name, ServiceRefusal& refusal);

    // {"projects": [status entries], "projects_dir": folder text or null}.
    [[nodiscard]] std::optional<nlohmann::json> projects_list_json(ServiceRefusal& refusal);

    // The settings as they would be after renaming; nothing is saved or moved.
    [[nodiscard]] std::optional<AppConfig> check_rename(std::string_view name, std::string_view new_name,
                                                        ServiceRefusal& refusal);

    // Renames the project and, when asked, its folder (moved back when the settings can't be
    // saved). The renamed project's status entry with old_name, old_path and old_database_name.
    [[nodiscard]] std::optional<nlohmann::json> rename(std::string_view name, std::string_view new_name,
                                                       bool rename_folder, ServiceRefusal& refusal);

    // The runtime defaults as reported (only php, mariadb, node, python with version texts).
    [[nodiscard]] std::optional<nlohmann::json> runtime_defaults(ServiceRefusal& refusal);

    // Sets the runtime's default version, or clears it without a version. `bad_params` for another
    // runtime or a text that isn't a version, checked before the file is read.
    [[nodiscard]] std::optional<nlohmann::json> set_runtime_default(std::string_view runtime,
                                                                    const std::optional<std::string>& version,
                                                                    ServiceRefusal& refusal);
    // Who uses each of the installed runtimes: {"php/8.2.27": [user names in byte order], ...},
    // with no key for a runtime nobody uses. The lock is held only while the settings are read.
    [[nodiscard]] std::optional<nlohmann::json> runtime_users(const std::vector<InstalledRuntime>& installed,
                                                              ServiceRefusal& refusal);

    // {"projects_dir", "default_projects_dir", "custom"} of the settings as stored.
    [[nodiscard]] std::optional<nlohmann::json> projects_dir_json(ServiceRefusal& refusal);

    // Chooses the folder for new projects; no folder (or the default one) means the default. The
    // description after the change. `bad_params` for a folder that isn't a full path, `bad_folder`
    // for one that can't hold projects or lies in the data folder; checked before the lock.
    [[nodiscard]] std::optional<nlohmann::json> folders_set(const std::optional<std::filesystem::path>& folder,
                                                            ServiceRefusal& refusal);

    // Shared by the PHP and MariaDB settings probes; never locked together with the registry.
    [[nodiscard]] ProbeRecords& probes() { return probes_; }

    // PHP settings per series and per project (php_series_settings.cc, php_ini_files.cc,
    // project_php.cc). The series is two numbers (08.5 reads as 8.5), else `bad_params`.
    [[nodiscard]] static std::optional<std::string> check_php_series(std::string_view series, ServiceRefusal& refusal);
    // The series' view: its build, extensions, php.ini values, custom.ini, users and known names.
    [[nodiscard]] std::optional<nlohmann::json> php_settings_get(std::string_view series, ServiceRefusal& refusal);
    // Changes the series' extensions and php.ini values (each null for no change) and answers the
    // view of what was saved. `bad_params` with the first fault in name order; nothing is then saved.
    [[nodiscard]] std::optional<nlohmann::json> php_settings_set(std::string_view series,
                                                                 const nlohmann::json& extensions,
                                                                 const nlohmann::json& ini, ServiceRefusal& refusal);
    // Writes the series' final-php.ini, read-only; `not_installed`, `folder_unwritable`.
    [[nodiscard]] std::optional<std::filesystem::path> final_php_ini(std::string_view series, ServiceRefusal& refusal);
    // The series' custom.ini, made with its header when missing; `folder_unwritable`.
    [[nodiscard]] std::optional<std::filesystem::path> php_custom_ini_for_edit(std::string_view series,
                                                                               ServiceRefusal& refusal);
    // Applies one project's own extension and php.ini changes to its zephrakon.json and answers
    // its status entry; `bad_params`, `unknown_project`, `config_refused`.
    [[nodiscard]] std::optional<nlohmann::json> project_php_set(std::string_view name, const nlohmann::json& extensions,
                                                                const nlohmann::json& ini, ServiceRefusal& refusal);
    // A change map of projects.php: null is none; members in name order, each text or null.
    [[nodiscard]] static bool read_project_php_changes(ServiceRefusal& refusal, const nlohmann::json& value,
                                                       std::string_view part,
                                                       std::map<std::string, std::optional<std::string>>& changes);

    // The shared sites (shared_sites.cc): shared.get's answer, and the change of shared.set
    // answered from what was saved; the folder list only `with_folders`. `changes` are the request's
    // own params, read in place: their "folders" member is the answer's flag, not a setting.
    [[nodiscard]] std::optional<nlohmann::json> shared_json(ServiceRefusal& refusal, bool with_folders);
    [[nodiscard]] std::optional<nlohmann::json> shared_set(const nlohmann::json& changes, ServiceRefusal& refusal,
                                                           bool with_folders);

private:
    // The view of php_settings_get for these settings; never fails. Takes probes_.lock only.
    [[nodiscard]] nlohmann::json php_series_view(const std::string& series, const AppConfig& settings);

    // Both expect registry_lock_ held.
    [[nodiscard]] std::optional<AppConfig> read_settings(ServiceRefusal& refusal) const;
    [[nodiscard]] bool save_settings(const AppConfig& settings, ServiceRefusal& refusal) const;

    // Every project's status entry, built from the settings and the installed runtimes as they are
    // now; the caller holds registry_lock_.
    [[nodiscard]] nlohmann::json project_entries(const AppConfig& settings) const;
    // The entry of that project, or an empty object.
    [[nodiscard]] nlohmann::json project_entry(const AppConfig& settings, std::string_view name) const;

    const std::filesystem::path data_folder_;  // the data folder; config.json lies in it
    std::mutex registry_lock_;                 // serialises every read-change-save of config.json
    ProbeRecords probes_;                      // see ProbeRecords
};

}  // namespace zephrakon::service
