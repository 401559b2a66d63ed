/*
 * Drives one server through its states: callers ask for it with ensure_server_running, and
 * stop_server or the destructor takes it down. state_lock guards the state but is released during
 * the slow start and shutdown; "starting" and "stopping" then mark the server as taken, and other
 * callers wait on state_changed until that ends. Use is tracked apart from this, by an atomic
 * count and a time stamp under use_lock, and the code here doesn't hold both locks at once.
 */
#include "service/database/database_server.h"

#include "service/database/client_tools.h"
#include "service/database/mariadb_start.h"

namespace zephrakon::service {
namespace {

using namespace std::chrono_literals;

// How long a failed server answers with its failure before it tries again.
constexpr auto RetryWait = 30s;
// What mariadbd's error log says when its port was taken, and how many starts that may cost.
constexpr std::string_view PortClash = "Address already in use";
constexpr int PortTries = 4;
constexpr std::string_view TurnedOff = "this database server was turned off";

// The state alone isn't enough: a mariadbd that exits by itself leaves it at "running". Call with
// state_lock held.
bool process_alive(DatabaseServer& server)
{
    return server.process && server.process->running();
}

// Takes the running process, shuts it down with the state lock released ("stopping" meanwhile)
// and leaves the server "sleeping".
void shut_down_process(DatabaseServer& server, std::unique_lock<std::mutex>& guard)
{
    // The caller holds the lock and has checked that there is a process. Moving it out first means
    // nobody else can stop it again, and server_status shows no pid while it goes down.
    auto process = std::move(server.process);
    server.state = ServerState::stopping;
    guard.unlock();
    shutdown_server(server, *process);
    // Destroyed before the lock is taken again, so that state readers don't wait for the clean-up.
    process.reset();
    guard.lock();
    server.state = ServerState::sleeping;
    server.state_changed.notify_all();
}

// A start; when another program took the internal port after it was checked, the next start
// moves to another one, and the clashed port is kept out of reach until then.
base::Result<std::unique_ptr<core::ChildProcess>> start_moving_port(DatabaseServer& server, bool second_try)
{
    auto child = start_mariadbd(server, second_try);
    // Counts the start above as the first, so at most three moves follow. Another kind of failure
    // ends the loop at once, as a new port wouldn't help.
    for (int tries = 1; !child && tries < PortTries && child.error().find(PortClash) != std::string::npos; ++tries) {
        const std::uint16_t clashed = server.internal_port.load();
        const auto moved =
            server.context.internal_ports->take(InternalPorts, server.context.port_check,
                                                core::PortSearch{std::nullopt, server.public_port, scattered_start()});
        if (!moved)
            break;
        // Stored before the start, so that mariadbd and the client programs use the same new port.
        server.internal_port.store(*moved);
        child = start_mariadbd(server, second_try);
        // Released only now: given back before the take, the clashed port could have been handed
        // out again.
        server.context.internal_ports->release(clashed);
    }
    return child;
}

}  // namespace

const char* server_state_name(ServerState state)
{
    switch (state) {
    case ServerState::sleeping:
        return "sleeping";
    case ServerState::starting:
        return "starting";
    case ServerState::running:
        return "running";
    case ServerState::stopping:
        return "stopping";
    case ServerState::failed:
        // Leaves the switch so that "failed" is also the answer for a value outside the enum.
        break;
    }
    return "failed";
}

DatabaseServer::DatabaseServer(ServerContext context_in, core::MariadbPaths paths_in, std::string version_in,
                               std::uint16_t public_port_in, std::uint16_t internal_port_in,
                               std::unique_ptr<platform::Listener> listener_in)
    : context(std::move(context_in))
    , paths(std::move(paths_in))
    , version(std::move(version_in))
    , public_port(public_port_in)
    , internal_port(internal_port_in)
    , listener(std::move(listener_in))
    , last_use(std::chrono::steady_clock::now())
{
    // Runs before this server can start anything, so the files found can't belong to one of its
    // own runs.
    remove_query_leftovers(paths);
}

DatabaseServer::~DatabaseServer()
{
    // The order matters: mariadbd must be down before its port is given back, or another server
    // could be handed a port still in use. The listener closes afterwards, with the members.
    stop_server(*this, true);
    context.internal_ports->release(internal_port.load());
}

void DatabaseServer::set_projects(std::vector<std::string> names, bool keep)
{
    // The names and the keep flag change under one lock, so a status never pairs new names with an
    // old flag.
    std::lock_guard guard(state_lock);
    projects = std::move(names);
    keep_running = keep;
}

std::optional<std::uint16_t> DatabaseServer::configured_port()
{
    // Answers the configured port whether or not it was obtained; server_status shows it only when
    // it was missed.
    std::lock_guard guard(state_lock);
    return port_wanted;
}

std::string root_secret_name(const DatabaseServer& server)
{
    return "mariadb-" + server.paths.series + "/root";
}

void note_server_use(DatabaseServer& server)
{
    std::lock_guard guard(server.use_lock);
    server.last_use = std::chrono::steady_clock::now();
}

void release_server_use(DatabaseServer& server)
{
    // Stamped before the count drops, so whoever sees the count reach zero also finds a fresh last
    // use.
    note_server_use(server);
    server.connections.fetch_sub(1);
}

ServerUse::ServerUse(DatabaseServer& server)
    : server_(server)
{
    server_.connections.fetch_add(1);
    note_server_use(server_);
}

// Many callers may arrive together: one performs the start while the rest wait, then find the
// server running or get the stored failure. A server whose process has died is started again here.
base::Result<void> ensure_server_running(DatabaseServer& server)
{
    std::unique_lock guard(server.state_lock);
    for (;;) {
        server.state_changed.wait(
            guard, [&] { return server.state != ServerState::starting && server.state != ServerState::stopping; });
        if (server.turned_off)
            return base::failed(std::string(TurnedOff));
        if (server.state == ServerState::running && process_alive(server)) {
            // Released first so that use_lock isn't taken inside state_lock.
            guard.unlock();
            note_server_use(server);
            return base::succeeded();
        }
        // After a failure at second 0, calls up to second 30 get the stored error at once instead
        // of each trying a slow start; later ones try again. clear_failure ends this early.
        if (server.state == ServerState::failed && std::chrono::steady_clock::now() < server.retry_after)
            return base::failed(server.error);
        server.state = ServerState::starting;
        // The start may take many seconds, and status calls and stop_server need the lock
        // meanwhile.
        guard.unlock();
        auto child = start_moving_port(server, false);
        // Only a refused permission earns the second try, which passes true on to start_mariadbd
        // and has its own set of port moves.
        if (!child && child.refusal().cause == std::errc::permission_denied)
            child = start_moving_port(server, true);
        // Idle time counts from the end of the start, not from the request that caused it.
        note_server_use(server);
        guard.lock();
        if (child) {
            server.process = std::move(*child);
            server.error.clear();
            server.state = ServerState::running;
        } else {
            server.error = child.error();
            server.retry_after = std::chrono::steady_clock::now() + RetryWait;
            server.state = ServerState::failed;
        }
        server.state_changed.notify_all();
        // A server turned off while it started goes down again at once.
        if (server.turned_off && server.process) {
            // The lock is held from the notify until the state is "stopping", so woken waiters go
            // back to waiting and don't see a running server.
            shut_down_process(server, guard);
            return base::failed(std::string(TurnedOff));
        }
        if (server.state == ServerState::running)
            return base::succeeded();
        return base::failed(server.error);
    }
}

void stop_server(DatabaseServer& server, bool turn_off)
{
    std::unique_lock guard(server.state_lock);
    // Set before the wait, so a start in progress sees it and takes its own process down.
    if (turn_off)
        server.turned_off = true;
    server.state_changed.wait(
        guard, [&] { return server.state != ServerState::starting && server.state != ServerState::stopping; });
    if (server.process) {
        // Reached for a process that has already exited as well, since only the pointer is
        // checked.
        shut_down_process(server, guard);
    } else if (server.state == ServerState::running) {
        server.state = ServerState::sleeping;
        server.state_changed.notify_all();
    }
}

void clear_failure(DatabaseServer& server)
{
    std::lock_guard guard(server.state_lock);
    if (server.state == ServerState::failed) {
        server.state = ServerState::sleeping;
        server.state_changed.notify_all();
    }
}

ServerStatus server_status(DatabaseServer& server)
{
    std::lock_guard guard(server.state_lock);
    ServerStatus status;
    status.series = server.paths.series;
    status.version = server.version;
    status.port = server.public_port;
    // Atomic because start_moving_port changes it without the lock; during a start the status may
    // show either port.
    status.internal_port = server.internal_port.load();
    status.state = server.state;
    status.connections = server.connections.load();
    for (const std::string& name : server.projects) {
        // The shared sites become a flag, not a name: "shop" and "_shared" give the project "shop"
        // and shared set.
        if (name == "_shared")
            status.shared = true;
        else
            status.projects.push_back(name);
    }
    status.keep_running = server.keep_running;
    if (server.process)
        status.pid = server.process->pid();
    status.error = server.error;
    if (server.port_wanted_missed)
        status.port_wanted = server.port_wanted;
    return status;
}

}  // namespace zephrakon::service
