/*
 * Accepts clients on the servers' public ports from one supervise thread and hands each to a relay
 * thread, which gets the server running and joins the client to its internal port. Between waits
 * the same thread looks for servers whose process ended or that went unused for the idle time, and
 * reconciles at intervals. Stops and restarts run as worker tasks, so the accepting loop normally
 * doesn't wait for them. The map of servers is shared under `lock_`; slow work is done on copied
 * shared pointers after the lock is let go. Shutdown ends the supervise thread first, then the
 * servers, then the workers.
 */
#include "service/database/database_service.h"

#include <chrono>

#include "core/files/log_tail.h"
#include "core/protocol/host_codes.h"
#include "core/settings/config_file.h"
#include "core/settings/data_folder.h"
#include "core/system/thread_start.h"
#include "platform/net/port_probe.h"
#include "service/database/client_tools.h"
#include "service/database/mariadb_start.h"

namespace zephrakon::service {
namespace {

using namespace std::chrono_literals;

// More relayed clients than this at once are turned away.
constexpr std::int32_t MaxConnections = 256;

// The connection was already counted by relay_on_thread, so the release at the end must be reached
// whether or not the server started or the connect succeeded; a count left behind would keep the
// server from ever looking idle.
void relay_connection(const std::shared_ptr<DatabaseServer>& server, platform::FileDescriptor client)
{
    if (ensure_server_running(*server)) {
        if (auto upstream = platform::connect_loopback(server->internal_port.load()))
            platform::relay_sockets(std::move(client), std::move(*upstream), [&] { note_server_use(*server); });
    }
    release_server_use(*server);
}

}  // namespace

// `options_` is declared before `installed_`, so it is filled when the runtimes folder is taken
// from it; the parameter itself has been moved from by then.
DatabaseService::DatabaseService(DatabaseOptions options, const core::SecretStore& secrets)
    : options_(std::move(options))
    , installed_(core::DataFolder(options_.data_folder).runtimes())
    , secrets_(secrets)
    , internal_ports_(std::make_shared<core::HeldPorts>())
    , spawner_(std::make_unique<SpawnThread>())
{
    // A reader or port check given by the caller is kept; only an empty one is replaced.
    if (!options_.read_config)
        options_.read_config = core::own_config_reader(core::config_path(options_.data_folder));
    if (!options_.port_check)
        options_.port_check = [](std::uint16_t port) { return platform::port_is_free(port); };
}

DatabaseService::~DatabaseService()
{
    stop_all();
}

void DatabaseService::start()
{
    {
        std::lock_guard guard(lock_);
        reconcile_locked();
    }
    // Call start once: assigning over a thread that is still joinable ends the process through
    // std::terminate.
    supervisor_ = std::thread([this] { supervise(); });
}

void DatabaseService::stop_all()
{
    stop_flag_.store(true);
    // Joined before the servers are touched, so no client is accepted while they stop.
    if (supervisor_.joinable())
        supervisor_.join();
    std::map<std::string, std::shared_ptr<DatabaseServer>> taken;
    {
        std::lock_guard guard(lock_);
        // Set in the same locked step as the swap, so no other thread can find the map empty with
        // the service still open and fill it again.
        stopping_ = true;
        taken.swap(servers_);
    }
    for (auto& [series, server] : taken)
        stop_server(*server, true);
    // Last, because servers already retired from the map are stopped by workers, not by the loop
    // above.
    reap_workers(true);
}

void DatabaseService::supervise()
{
    auto last_check = std::chrono::steady_clock::now();
    // start() has just reconciled, so the first reconciliation here waits a full interval.
    auto last_reconcile = last_check;
    while (!stop_flag_.load()) {
        // The copied pointers keep each server object alive through this round, even if another
        // thread takes it out of the map meanwhile.
        std::vector<std::shared_ptr<DatabaseServer>> servers;
        {
            std::lock_guard guard(lock_);
            for (const auto& [series, server] : servers_)
                servers.push_back(server);
        }
        // Filled in the order of `servers`, so an index from wait_readable picks the same server
        // in both.
        std::vector<const platform::Listener*> listeners;
        for (const auto& server : servers)
            listeners.push_back(server->listener.get());
        // The 200 ms limit bounds how long a stop request or a newly added server goes unnoticed
        // when no client comes.
        for (const std::size_t at : platform::wait_readable(listeners, 200ms)) {
            auto client = platform::accept_connection(*listeners[at]);
            if (!client)
                continue;
            const auto& server = servers[at];
            // With 255 connections counted the client is let in and makes 256; with 256 it is
            // turned away.
            if (server->connections.load() >= MaxConnections)
                continue;  // the socket closes as it goes
            relay_on_thread(server, std::move(*client));
        }
        if (stop_flag_.load())
            break;
        const auto now = std::chrono::steady_clock::now();
        if (now - last_check >= 1s) {
            last_check = now;
            check_servers(servers);
            reap_workers(false);
        }
        if (now - last_reconcile >= std::chrono::seconds(options_.reconcile_seconds)) {
            last_reconcile = now;
            std::lock_guard guard(lock_);
            reconcile_locked();
        }
    }
}

void DatabaseService::relay_on_thread(const std::shared_ptr<DatabaseServer>& server, platform::FileDescriptor client)
{
    // Counted here and not in the new thread, so check_servers can't take the server for idle
    // between the accept and the relay's first step.
    server->connections.fetch_add(1);
    note_server_use(*server);
    auto started = core::start_detached_thread(
        [server, client = std::move(client)]() mutable { relay_connection(server, std::move(client)); });
    if (started)
        return;
    // The client closed with the thread's body; the server and the other clients go on.
    release_server_use(*server);
    note("a connection to MariaDB " + server->paths.series + " was closed: " + started.error());
}

void DatabaseService::note(const std::string& text) const
{
    if (options_.log)
        options_.log(text);
}

void DatabaseService::check_servers(const std::vector<std::shared_ptr<DatabaseServer>>& servers)
{
    const auto now = std::chrono::steady_clock::now();
    for (const auto& server : servers) {
        std::chrono::steady_clock::time_point last_use;
        {
            std::lock_guard guard(server->use_lock);
            last_use = server->last_use;
        }
        std::unique_lock guard(server->state_lock);
        // Servers that are starting or stopping are in another thread's hands and are left alone.
        if (server->state != ServerState::running || !server->process)
            continue;
        if (!server->process->running()) {
            server->error = "mariadbd stopped: " + core::quoted_log_tail(server->paths.error_log, 600);
            server->process.reset();
            server->state = ServerState::sleeping;
            // Threads waiting for a state change must be woken, or they would sleep on after the
            // process is gone.
            server->state_changed.notify_all();
            continue;
        }
        // With an idle time of 300 s, a server last used 299 s ago stays and one at 300 s is
        // stopped. A use noted after `now` was read gives a negative difference, which also keeps
        // the server.
        if (!server->keep_running && server->connections.load() <= 0 &&
            now - last_use >= std::chrono::seconds(options_.idle_seconds)) {
            server->state = ServerState::stopping;
            server->stopping_process = std::move(server->process);
            // Unlocked first, since run_on_worker may run the task on this very thread, and the
            // task takes the state lock again.
            guard.unlock();
            stop_later(server, false);
        }
    }
}

void DatabaseService::stop_later(const std::shared_ptr<DatabaseServer>& server, bool turn_off)
{
    run_on_worker([server, turn_off] {
        if (turn_off) {
            stop_server(*server, true);
            return;
        }
        // An idle stop takes the process that check_servers parked in `stopping_process`, then
        // shuts it down without the state lock, so others can look at the state meanwhile.
        std::unique_ptr<core::ChildProcess> process;
        {
            std::lock_guard guard(server->state_lock);
            process = std::move(server->stopping_process);
        }
        if (process) {
            shutdown_server(*server, *process);
            process.reset();
        }
        // Sleeping is announced only once the old process object is gone; any earlier, a new start
        // could overlap with it.
        std::lock_guard guard(server->state_lock);
        server->state = ServerState::sleeping;
        server->state_changed.notify_all();
    });
}

void DatabaseService::retire_server_locked(const std::shared_ptr<DatabaseServer>& server)
{
    // A weak pointer, so this entry doesn't keep the server alive; the worker's task does until
    // the stop is over.
    retiring_.push_back(server);
    stop_later(server, true);
}

void DatabaseService::run_on_worker(std::function<void()> task)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    // Shared, because a failed thread start may destroy the lambda, and the fallback below still
    // needs the task.
    auto shared_task = std::make_shared<std::function<void()>>(std::move(task));
    std::string error;
    {
        // Starting and listing the thread under one lock means a reap can't miss a worker that
        // already runs.
        std::lock_guard guard(workers_lock_);
        auto thread = core::start_thread([shared_task, done] {
            (*shared_task)();
            done->store(true);
        });
        if (thread) {
            workers_.push_back(Worker{std::move(*thread), done});
            return;
        }
        error = thread.error();
    }
    // Outside the lock, so a task that itself asks for a worker doesn't lock `workers_lock_` twice
    // on one thread.
    note("a database task runs on the thread that asked for it: " + error);
    (*shared_task)();
}

// Joins happen after the lock is released, since a worker may need it to finish. With `all`,
// unfinished workers are waited for too, so a worker must not make that call: it would join
// itself.
void DatabaseService::reap_workers(bool all)
{
    std::vector<Worker> finished;
    {
        std::lock_guard guard(workers_lock_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (all || it->done->load()) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Worker& worker : finished)
        worker.thread.join();
}

std::shared_ptr<DatabaseServer> DatabaseService::server_of_locked(const std::string& series)
{
    const auto found = servers_.find(series);
    return found == servers_.end() ? nullptr : found->second;
}

std::shared_ptr<DatabaseServer> DatabaseService::find_server(const std::string& series)
{
    std::lock_guard guard(lock_);
    reconcile_locked();
    return server_of_locked(series);
}

void DatabaseService::reconcile()
{
    std::lock_guard guard(lock_);
    reconcile_locked();
}

std::vector<ServerStatus> DatabaseService::servers()
{
    reconcile();
    return current_servers();
}

std::vector<ServerStatus> DatabaseService::current_servers()
{
    // Only the pointers are copied under `lock_`; the statuses are read one after another later,
    // so they don't show all servers at a single moment.
    std::vector<std::shared_ptr<DatabaseServer>> servers;
    {
        std::lock_guard guard(lock_);
        for (const auto& [series, server] : servers_)
            servers.push_back(server);
    }
    std::vector<ServerStatus> statuses;
    for (const auto& server : servers)
        statuses.push_back(server_status(*server));
    return statuses;
}

std::vector<DatabaseServerPort> DatabaseService::current_server_ports()
{
    std::lock_guard guard(lock_);
    std::vector<DatabaseServerPort> ports;
    for (const auto& [series, server] : servers_)
        ports.push_back({server->paths.series, server->public_port});
    return ports;
}

void DatabaseService::restart_on_worker(const std::shared_ptr<DatabaseServer>& server)
{
    run_on_worker([server] {
        // Held across the stop and the start, so the idle check doesn't see an unused server in
        // between.
        const ServerUse use(*server);
        stop_server(*server, false);
        clear_failure(*server);
        (void)ensure_server_running(*server);
    });
}

// Success means the action was handed over, not that it worked: the result of a start is dropped.
base::Result<void> DatabaseService::server_action(const std::string& series, const std::string& action)
{
    if (action != "start" && action != "stop" && action != "restart")
        return base::refused(core::protocol::codes::BadParams, "action is start, stop or restart");
    const auto server = find_server(series);
    if (!server)
        return series_off_refusal(installed(), series);
    if (action == "restart") {
        restart_on_worker(server);
    } else if (action == "stop") {
        run_on_worker([server] { stop_server(*server, false); });
    } else {
        run_on_worker([server] {
            const ServerUse use(*server);
            clear_failure(*server);
            (void)ensure_server_running(*server);
        });
    }
    return base::succeeded();
}

bool DatabaseService::restart_if_running(const std::string& series)
{
    std::shared_ptr<DatabaseServer> server;
    {
        std::lock_guard guard(lock_);
        server = server_of_locked(series);
    }
    if (!server)
        return false;
    {
        std::lock_guard guard(server->state_lock);
        if (server->state != ServerState::starting && server->state != ServerState::running)
            return false;
    }
    // The state may have changed since the check; a server that stopped meanwhile is started all
    // the same.
    restart_on_worker(server);
    return true;
}

// The hold calls back into the service, which must therefore outlive it.
ProjectHold::~ProjectHold()
{
    if (owner_)
        owner_->release_project(name_);
}

VersionHold::~VersionHold()
{
    if (owner_)
        owner_->release_version(series_);
}

ProjectHold DatabaseService::hold_project(const std::string& name, HoldReason reason)
{
    std::lock_guard guard(lock_);
    // A new name starts at zero. Holds on one name add up, and the newest one's reason replaces
    // the earlier.
    ProjectCount& count = held_projects_[name];
    ++count.count;
    count.reason = reason;
    return ProjectHold(this, name);
}

void DatabaseService::release_project(const std::string& name)
{
    std::lock_guard guard(lock_);
    // Two holds go from 2 to 1 to erased, so is_project_held can answer from the entry's presence
    // alone; an unknown name is ignored.
    const auto found = held_projects_.find(name);
    if (found != held_projects_.end() && --found->second.count <= 0)
        held_projects_.erase(found);
}

std::optional<HoldReason> DatabaseService::is_project_held(const std::string& name)
{
    std::lock_guard guard(lock_);
    const auto found = held_projects_.find(name);
    if (found == held_projects_.end())
        return std::nullopt;
    return found->second.reason;
}

}  // namespace zephrakon::service
