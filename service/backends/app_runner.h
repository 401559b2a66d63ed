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
#include <string_view>

#include "core/apps/app_run_status.h"
#include "core/apps/app_spec.h"
#include "core/net/held_ports.h"
#include "core/net/port_ranges.h"
#include "core/processes/child_process.h"
#include "platform/net/loopback_sockets.h"
#include "platform/net/relay_loop.h"
#include "service/backends/app_commands.h"

// One app behind its front port: the runner owns the listening socket, sets the app up and starts
// its server on an internal port at the first connection, relays every connection to it, answers
// a 502 page while it can't, notices when it ends and puts it to sleep when idle. The internal
// port is the runner's for its whole life (every start uses it, and it moves only when another
// program took it); only the relay, which checks that the port's listener is this user's, passes
// requests there. Connections that reach the server straight keep it awake as relayed ones do. The app's
// programs run in process groups of their own, noted in the service's ledger; they are started
// from short-lived threads and so never tied to the thread that started them. Every thread the
// runner starts holds a shared pointer to it. Relayed connections are carried by the runner's one
// relay loop, which it owns and ends first when it goes. Times are steady-clock nanoseconds.
namespace zephrakon::service {

enum class AppState : std::uint8_t { sleeping = 0, starting = 1, running = 2, failed = 3 };

// "sleeping", "starting", "running" or "failed".
[[nodiscard]] std::string_view app_state_name(AppState state);

inline constexpr std::chrono::milliseconds AppApacheStopGrace{10'000};  // for httpd's own stop
inline constexpr std::int64_t AppRetryDelayNs = 5'000'000'000;          // a failed app waits this long
inline constexpr std::int64_t AppQuickStopNs = 10'000'000'000;          // an end this soon is a failure
inline constexpr std::uint32_t AppMostConnections = 256;                // per runner; more are closed at once
inline constexpr std::uint32_t AppMostAcceptsPerWake = 64;              // taken by one accept call
inline constexpr std::string_view AppTurnedOff = "the project was turned off";

// Why a request wasn't passed on to the app's internal port.
[[nodiscard]] inline std::string port_held_by_another_user(std::uint16_t port)
{
    return "another user's program listens on port " + std::to_string(port) +
        ", so the app's requests aren't sent there; the app moves to a free port for its next start";
}

// What the web front gives every runner it makes.
struct AppRunnerContext {
    std::filesystem::path folder;                   // the web folder; app logs live in its apps folder
    std::shared_ptr<core::HeldPorts> ports;         // shared by all runners; null: a set of its own
    std::function<bool(std::uint16_t)> port_check;  // empty: port_is_free
    std::int64_t start_seconds = 120;               // for the server to take its first connection
    std::int64_t setup_seconds = 600;               // for all set-up steps of one start together
    std::uint16_t first_internal_port = core::FirstAppInternalPort;
    core::ProcessGroupLedger* ledger = nullptr;  // not owned; may be null
};

class AppRunner : public std::enable_shared_from_this<AppRunner> {
public:
    // Use make_app_runner.
    AppRunner(core::AppSpec spec, AppRunnerContext context, std::unique_ptr<platform::Listener> front);
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;
    // Ends a held program and releases its port; then the front socket closes.
    ~AppRunner();

    // Accepts every waiting connection (up to AppMostAcceptsPerWake; it blocks for the first):
    // each goes straight to the relay loop while the app runs, else is served on a thread of its
    // own. Called when the front socket is readable.
    void accept();
    // Serves one client connection: once the app runs it goes to the relay loop, else it gets the
    // 502 page. It counts in `connections_` from its accept until it ends.
    void serve(platform::FileDescriptor client);
    // Succeeds when the app runs and takes connections; else refused with the reason. Runs a
    // start itself when none is under way; waits for one that is.
    [[nodiscard]] base::Result<void> ensure_started();
    // Starts a sleeping app on a thread of its own.
    void start_in_background();
    // Turns the runner off for good and ends its program on a stopper thread, without waiting.
    void stop();
    // As stop, then waits (at most 10 s) until every thread the runner started has ended.
    void stop_and_wait();
    // The once-a-second upkeep: an ended program, the log's size, the idle stop, a port another
    // program took, keep-running.
    void check(std::int64_t now, std::int64_t idle_seconds);
    // Takes the latest spec; a change of what runs stops the app (or restarts a start under way).
    void update(core::AppSpec spec);

    [[nodiscard]] AppState state();
    [[nodiscard]] core::AppSpec spec();
    [[nodiscard]] core::AppRunStatus status();
    [[nodiscard]] const platform::Listener& front() const { return *front_; }
    // The internal port every start of the server uses; none while no port could be had yet.
    [[nodiscard]] std::optional<std::uint16_t> server_port();

private:
    // One accepted connection: counted, then relayed or served as `accept` says.
    void admit(platform::FileDescriptor client);
    // A server that took a connection: its program, its command's label, whether it answered on ::1.
    struct StartedServer {
        std::unique_ptr<core::ChildProcess> process;
        std::string label;
        bool ipv6 = false;
    };

    // One whole start: set-up steps, then the server until it takes a connection. Holds no lock.
    [[nodiscard]] base::Result<StartedServer> run_app(const core::AppSpec& spec, std::uint16_t port);
    [[nodiscard]] base::Result<void> run_setup(const core::AppSpec& spec, std::uint16_t port);
    [[nodiscard]] base::Result<std::unique_ptr<core::ChildProcess>> launch(AppCommand command,
                                                                           const core::AppSpec& spec);
    // Waits until the server takes a connection on the port; refused with why when it doesn't.
    [[nodiscard]] base::Result<StartedServer> await_server(StartedServer server, std::uint16_t port);
    [[nodiscard]] bool turned_off();
    // The runner's internal port, taken on its first use and kept; none when every port is taken.
    [[nodiscard]] std::optional<std::uint16_t> own_port_locked();
    // While no server of the runner's is on its port: another program that took it meanwhile gets
    // it, and the runner takes the next free one (which the web front's next reload names).
    void move_taken_port_locked();
    // Whether a running server is used now: a relayed connection, or one straight to its port.
    [[nodiscard]] bool in_use_locked(std::int64_t now, std::int64_t idle_seconds);
    // Ends the held program and releases its port on a stopper thread; the state becomes sleeping.
    void stop_locked();
    // Runs `work` on a detached thread that holds the runner; false when no thread could be made,
    // and the app's log then says `unless` (what is lost or done instead) and why.
    [[nodiscard]] bool detach(std::function<void()> work, std::string_view unless);
    void note_no_thread(std::string_view unless, const std::string& cause);
    // The running server's port and whether it answered on ::1; none unless it runs now.
    [[nodiscard]] std::optional<std::pair<std::uint16_t, bool>> running_server();
    void relay(platform::FileDescriptor client, std::uint16_t port, bool ipv6);
    // The 502 page for a client whose server took no connection, on a thread of its own; called on
    // the relay loop's thread, which never holds the runner.
    void answer_unreachable(platform::FileDescriptor client, std::uint16_t port, bool foreign);
    void answer_bad_gateway(platform::FileDescriptor client, const std::string& cause);
    [[nodiscard]] base::Result<void> open_relay();
    friend base::Result<std::shared_ptr<AppRunner>> make_app_runner(core::AppSpec spec, AppRunnerContext context);

    AppRunnerContext context_;
    std::unique_ptr<platform::Listener> front_;  // on the app's front port, for the runner's life
    std::filesystem::path log_path_;             // <web>/apps/<name>.log
    std::mutex mutex_;                           // guards the members down to restart_wanted_
    std::condition_variable changed_;            // every change of state_
    core::AppSpec spec_;
    AppState state_ = AppState::sleeping;
    std::unique_ptr<core::ChildProcess> child_;   // the running server
    std::optional<std::uint16_t> own_port_;       // held in the port set from its first use to the end
    std::optional<std::uint16_t> internal_port_;  // own_port_ while the server runs
    std::uint32_t ending_ = 0;                    // servers still being ended, on their own port
    std::string command_text_;                    // the last server command that started
    std::string error_;                           // the last failure; empty when none
    std::int64_t started_at_ = 0;                 // when the server was found answering
    std::int64_t retry_at_ = 0;                   // a failed app isn't started before this
    bool turned_off_ = false;                     // set by stop; never cleared
    bool ipv6_ = false;                           // the server answered on ::1
    bool restart_wanted_ = false;                 // the app's settings changed during a start
    std::atomic<std::uint32_t> connections_{0};   // client connections served now
    std::atomic<std::int64_t> last_activity_;     // the last client traffic
    std::atomic<std::int32_t> threads_{0};        // connection, start and stopper threads still running
    // Last, so it ends (and closes the connections it still carries) before the counters go.
    std::unique_ptr<platform::RelayLoop> relay_;
};

// A runner listening on the app's front port, sleeping. Refused with "port <port> is taken" (or
// another socket failure) when the port can't be opened.
[[nodiscard]] base::Result<std::shared_ptr<AppRunner>> make_app_runner(core::AppSpec spec, AppRunnerContext context);

}  // namespace zephrakon::service
