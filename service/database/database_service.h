#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/result/result.h"
#include "core/mariadb/database_login.h"
#include "core/processes/process_group_ledger.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/runtimes/kept_runtimes.h"
#include "core/secrets/secret_store.h"
#include "core/settings/app_config.h"
#include "core/settings/kept_config.h"
#include "service/database/database_options.h"
#include "service/database/database_server.h"
#include "service/database/database_server_port.h"
#include "service/database/database_sources.h"
#include "service/database/internal_ports.h"
#include "service/database/project_hold.h"
#include "service/database/series_databases.h"
#include "service/database/spawn_thread.h"
#include "service/database/version_hold.h"

// The database service: one MariaDB server per installed series, each listening on its public
// port on 127.0.0.1 and started by the first client that connects there; each client connection
// is relayed to the server's internal port, and a server nobody used for the idle time is stopped.
// It also makes the projects' databases and logins, keeps root's password, dumps and loads
// databases and writes the final my.ini. Lock order: `lock_`, then a server's state lock, then
// the workers' lock or the internal ports' lock; a server's account lock before its admin lock;
// `lock_` is never held while an account lock is taken. The settings' reader may take the
// registry's lock under `lock_`; that lock is a leaf.
namespace zephrakon::service {

// The newest installed "mariadb" whose version numbers begin with those of `version`.
[[nodiscard]] std::optional<core::InstalledRuntime> find_installed_mariadb(
    const std::vector<core::InstalledRuntime>& installed, std::string_view version);

// The port in a series folder's port file; none for a missing, long or unreadable file or a number
// outside 1 to 65535.
[[nodiscard]] std::optional<std::uint16_t> read_port_file(const std::filesystem::path& home);

// "not_installed" or "database_off" for a series without a server, not knowing of port clashes.
[[nodiscard]] base::Refusal unavailable_series_refusal(const std::vector<core::InstalledRuntime>& installed,
                                                       const std::string& series);

class DatabaseService {
public:
    DatabaseService(DatabaseOptions options, const core::SecretStore& secrets);
    DatabaseService(const DatabaseService&) = delete;
    DatabaseService& operator=(const DatabaseService&) = delete;
    ~DatabaseService();  // stop_all

    // One reconciliation (the public ports open), then the supervise thread.
    void start();
    // Stops the supervise thread and every server, and waits for every worker.
    void stop_all();

    // The server of a series after a reconciliation; empty when it has none.
    [[nodiscard]] std::shared_ptr<DatabaseServer> find_server(const std::string& series);
    // Brings the servers in line with the saved settings and the sites that ask for MariaDB.
    void reconcile();
    // Every server's status in series order, after a reconciliation, and without one.
    [[nodiscard]] std::vector<ServerStatus> servers();
    [[nodiscard]] std::vector<ServerStatus> current_servers();
    // Each server's series and public port as they are now (no reconciliation), in series order.
    [[nodiscard]] std::vector<DatabaseServerPort> current_server_ports();
    // A series' server as the last reconciliation left it, and the sites with logins on it. A
    // caller that must show a series installed since then reconciles first.
    [[nodiscard]] SeriesDatabases series_databases(const std::string& series);

    // start, stop or restart on a worker, after a reconciliation (a series installed since the last
    // one has its server to act on). Refusals: "bad_params" or the unavailable refusal.
    [[nodiscard]] base::Result<void> server_action(const std::string& series, const std::string& action);
    // Restarts the series' server on a worker when it is starting or running.
    [[nodiscard]] bool restart_if_running(const std::string& series);

    // Root's password ("no_password" when there is none yet).
    [[nodiscard]] base::Result<std::string> root_password_info(const std::string& series);
    // Changes root's password with the store and the server never out of step.
    [[nodiscard]] base::Result<void> set_root_password(const std::string& series, const std::string& password);
    // Root's login, with the server started.
    [[nodiscard]] base::Result<core::DatabaseLogin> root_login(const std::string& series);

    // The project's database and login, made or brought up to date.
    [[nodiscard]] base::Result<core::DatabaseLogin> project_database_login(const std::string& name, bool retry);
    // The server that holds the project's database; nothing is started.
    [[nodiscard]] base::Result<std::shared_ptr<DatabaseServer>> find_project_database(const std::string& name);
    // Drops the project's database, login and secret on every series that has them. `project` is
    // the registered record (the caller may have removed it from the registry already). Answers
    // whether a database of the project's was dropped.
    [[nodiscard]] base::Result<bool> drop_project_database(const core::Project& project);
    [[nodiscard]] base::Result<core::DatabaseLogin> shared_database_login();
    // The size of the project's database folder (its regular files).
    [[nodiscard]] std::optional<std::uint64_t> database_bytes(const std::string& name);

    // Dumps the project's database into folder/database.sql with its own login.
    [[nodiscard]] base::Result<void> export_database(const std::string& name, const std::filesystem::path& folder,
                                                     const std::atomic<bool>& cancel);
    // Loads a main SQL file and an optional file of routines and events with the project's login.
    // Answers the warning of routines or events that couldn't be made; empty when there is none.
    [[nodiscard]] base::Result<std::string> import_database(const std::string& name,
                                                            const std::filesystem::path& main_file,
                                                            const std::filesystem::path& extras_file,
                                                            const std::atomic<bool>& cancel);

    // Writes the series' read-only final-my.ini and answers its path.
    [[nodiscard]] base::Result<std::filesystem::path> final_ini(const std::string& series);

    [[nodiscard]] ProjectHold hold_project(const std::string& name, HoldReason reason = HoldReason::removing);
    void release_project(const std::string& name);
    [[nodiscard]] std::optional<HoldReason> is_project_held(const std::string& name);

    [[nodiscard]] VersionHold hold_version(const std::string& version);
    void release_version(const std::string& series);

    // Runs the task on a worker thread (on the caller's when none can be started).
    void run_on_worker(std::function<void()> task);

    [[nodiscard]] const std::filesystem::path& data_folder() const { return options_.data_folder; }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    struct ProjectCount {
        int count = 0;
        HoldReason reason = HoldReason::removing;
    };
    // What a dump or a load runs against: the project's login and the server of its database.
    struct ProjectTarget {
        core::DatabaseLogin login;
        std::shared_ptr<DatabaseServer> server;
    };

    void reconcile_locked();
    // Logs each clash that is new since the last reconciliation, then keeps these.
    void note_new_clashes_locked(std::map<std::string, std::uint16_t> clashes);
    // Why the series is off while someone else holds its port.
    [[nodiscard]] std::string clash_text_locked(const std::string& series, std::uint16_t port);
    // unavailable_series_refusal, or "database_off" naming the clash while the series' port is held.
    [[nodiscard]] base::Refusal series_off_refusal(const std::vector<core::InstalledRuntime>& installed,
                                                   const std::string& series);
    void supervise();
    // Relays a client of the server's public port on a thread of its own, counted as a use; a
    // client no thread can be had for is closed and logged.
    void relay_on_thread(const std::shared_ptr<DatabaseServer>& server, platform::FileDescriptor client);
    void note(const std::string& text) const;
    void check_servers(const std::vector<std::shared_ptr<DatabaseServer>>& servers);
    void stop_later(const std::shared_ptr<DatabaseServer>& server, bool turn_off);
    void retire_server_locked(const std::shared_ptr<DatabaseServer>& server);
    void reap_workers(bool all);
    void restart_on_worker(const std::shared_ptr<DatabaseServer>& server);
    [[nodiscard]] std::vector<core::InstalledRuntime> installed() const;
    [[nodiscard]] std::shared_ptr<DatabaseServer> server_of_locked(const std::string& series);
    // The server of the project's MariaDB version; refusals of the login and the look-ups.
    [[nodiscard]] base::Result<std::shared_ptr<DatabaseServer>> project_server(const std::string& name,
                                                                               const std::string& no_db_message);
    [[nodiscard]] base::Result<std::string> login_password(DatabaseServer& server, const std::string& database);
    // The series whose store has the database's password, and the series the project asks for.
    [[nodiscard]] std::set<std::string> series_with_database(const std::vector<core::InstalledRuntime>& runtimes,
                                                             const core::Project& project, const std::string& database);
    [[nodiscard]] base::Result<void> transfer_database(const std::string& name, bool export_dump,
                                                       const std::filesystem::path& folder,
                                                       const std::filesystem::path& input,
                                                       const std::atomic<bool>& cancel);
    // The project's login, made or brought up to date, and its server (not started).
    [[nodiscard]] base::Result<ProjectTarget> project_target(const std::string& name);
    // Loads the routines and events with the project's login: the failure, empty when none.
    [[nodiscard]] std::string load_extras(const std::string& name, const std::filesystem::path& extras_file,
                                          const std::atomic<bool>& cancel);
    [[nodiscard]] base::Result<void> change_root_password(DatabaseServer& server, const std::string& password);

    DatabaseOptions options_;
    mutable core::KeptRuntimes installed_;             // the data folder's installed runtimes
    const core::SecretStore& secrets_;                 // outlives the service
    std::shared_ptr<core::HeldPorts> internal_ports_;  // shared with every server
    std::unique_ptr<SpawnThread> spawner_;             // starts every mariadbd; goes after the servers

    std::mutex lock_;                                                 // guards the members down to `stopping_`
    std::map<std::string, std::shared_ptr<DatabaseServer>> servers_;  // by series text
    std::vector<std::weak_ptr<DatabaseServer>> retiring_;             // out of `servers_`, still stopping
    std::map<std::string, int> held_versions_;                        // series out of service while a version goes
    std::map<std::string, ProjectCount> held_projects_;               // projects being removed or renamed
    std::map<std::string, std::uint16_t> port_clashes_;               // series off: their own port is held
    bool stopping_ = false;                                           // stop_all has begun: no more reconciling

    std::atomic<bool> stop_flag_{false};  // ends the supervise thread
    std::thread supervisor_;

    std::mutex workers_lock_;  // guards `workers_`
    std::vector<Worker> workers_;
};

}  // namespace zephrakon::service
