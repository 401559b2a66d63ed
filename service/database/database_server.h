#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/mariadb/mariadb_paths.h"
#include "core/processes/child_process.h"
#include "core/secrets/secret_store.h"
#include "platform/net/loopback_sockets.h"
#include "service/database/internal_ports.h"
#include "service/database/spawn_thread.h"

// One series' MariaDB server: its public port's listener, its mariadbd when one runs, its state
// machine and the counters that keep it from idling out while it is used. Always held by shared
// pointer; its free functions take its own locks.
namespace zephrakon::service {

enum class ServerState : std::uint8_t { sleeping = 0, starting = 1, running = 2, stopping = 3, failed = 4 };

// "sleeping", "starting", "running", "stopping", "failed"
[[nodiscard]] const char* server_state_name(ServerState state);

// What a server shares with its service; copied in when it is made.
struct ServerContext {
    std::filesystem::path data_folder;           // the service's data folder
    const core::SecretStore* secrets = nullptr;  // root's and the logins' passwords; outlives the server
    std::shared_ptr<core::HeldPorts> internal_ports;
    std::function<bool(std::uint16_t)> port_check;
    std::int64_t start_seconds = 90;             // limit of the set-up and of a start
    SpawnThread* spawner = nullptr;              // starts mariadbd; outlives the server
    core::ProcessGroupLedger* ledger = nullptr;  // notes each child's group, may be null
};

struct DatabaseServer {
    DatabaseServer(ServerContext context, core::MariadbPaths paths, std::string version, std::uint16_t public_port,
                   std::uint16_t internal_port, std::unique_ptr<platform::Listener> listener);
    DatabaseServer(const DatabaseServer&) = delete;
    DatabaseServer& operator=(const DatabaseServer&) = delete;
    // Stops the server for good, gives its internal port back and closes its listener.
    ~DatabaseServer();

    const ServerContext context;
    const core::MariadbPaths paths;
    const std::string version;                           // the installed MariaDB's full version text
    const std::uint16_t public_port;                     // fixed for the server's life
    std::atomic<std::uint16_t> internal_port;            // a start may move it
    const std::unique_ptr<platform::Listener> listener;  // the public port

    std::mutex state_lock;  // guards the fields down to port_wanted_missed
    std::condition_variable state_changed;
    ServerState state = ServerState::sleeping;
    bool turned_off = false;                               // never starts again
    std::unique_ptr<core::ChildProcess> process;           // the running mariadbd
    std::unique_ptr<core::ChildProcess> stopping_process;  // the one an idle stop is ending
    std::string error;                                     // the last failure; empty after a good start
    std::chrono::steady_clock::time_point retry_after;     // a failed server refuses until then
    std::vector<std::string> projects;                     // the sites on this series ("_shared" for the shared sites)
    bool keep_running = false;                             // never stopped for idleness
    std::optional<std::uint16_t> port_wanted;              // the series' configured port when it was made
    bool port_wanted_missed = false;                       // that port couldn't be had

    std::atomic<std::int32_t> connections{0};  // relayed clients and the service's own uses

    std::mutex use_lock;  // guards last_use
    std::chrono::steady_clock::time_point last_use;

    std::mutex account_lock;  // around account changes made as root
    std::mutex admin_lock;    // around a shutdown and a root password change

    void set_projects(std::vector<std::string> names, bool keep);
    [[nodiscard]] std::optional<std::uint16_t> configured_port();
};

// The series' root secret: "mariadb-<series>/root".
[[nodiscard]] std::string root_secret_name(const DatabaseServer& server);

void note_server_use(DatabaseServer& server);
void release_server_use(DatabaseServer& server);

// Counts one use of a server for its life: no idle stop meanwhile.
class ServerUse {
public:
    explicit ServerUse(DatabaseServer& server);
    ServerUse(const ServerUse&) = delete;
    ServerUse& operator=(const ServerUse&) = delete;
    ~ServerUse() { release_server_use(server_); }

private:
    DatabaseServer& server_;
};

// Brings the server to "running" (starting mariadbd when needed) or says why not.
[[nodiscard]] base::Result<void> ensure_server_running(DatabaseServer& server);
// Shuts a running server down now; with `turn_off` it never starts again.
void stop_server(DatabaseServer& server, bool turn_off);
// A "failed" server becomes "sleeping", so the next start is tried at once.
void clear_failure(DatabaseServer& server);
// What a server is doing now, as its status shows it.
struct ServerStatus {
    std::string series;
    std::string version;
    std::uint16_t port = 0;  // the public port
    std::uint16_t internal_port = 0;
    ServerState state = ServerState::sleeping;
    std::int32_t connections = 0;
    std::vector<std::string> projects;         // the projects on it, in plan order
    bool shared = false;                       // the shared sites are on it too
    bool keep_running = false;                 // never stopped for idleness
    std::optional<int> pid;                    // mariadbd's, while one runs
    std::string error;                         // the last failure; empty when none
    std::optional<std::uint16_t> port_wanted;  // the configured port, while it couldn't be had
};

// The server's status, read under its state lock.
[[nodiscard]] ServerStatus server_status(DatabaseServer& server);

}  // namespace zephrakon::service
