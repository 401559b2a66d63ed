#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/php/php_pool_plan.h"
#include "core/processes/child_process.h"
#include "platform/net/loopback_sockets.h"

// One php-cgi pool at run time. The service listens on every pool port for the pool's whole life;
// a sleeping pool has no processes, and a connection waiting on one of its sockets is what wakes it.
// Each worker is one php-cgi that gets a port's listening socket as its standard input (the
// service plans one port that all of a pool's workers share): a parent that forks the one child
// that accepts on it, and forks it again from its own warm start once the child has served its
// request limit (or crashed), so PHP's state is new after every 500 requests without a new exec.
// The runner has no lock: its owner serialises every call (the web service under its lock). Times
// are steady-clock nanoseconds.
namespace zephrakon::service {

enum class PoolState : std::uint8_t { sleeping = 0, running = 1, failed = 2 };

// "sleeping", "running" or "failed".
[[nodiscard]] std::string_view pool_state_name(PoolState state);

inline constexpr std::int64_t PoolQuickExitNs = 4'999'999'999;  // found ended this soon: a quick exit
inline constexpr std::int64_t PoolQuickExitWindowNs = 60'000'000'000;
inline constexpr std::size_t PoolQuickExitsToFail = 3;
inline constexpr std::int64_t PoolRetryDelayNs = 30'000'000'000;
inline constexpr std::uintmax_t PoolAccessLogLimit = 8'388'608;  // emptied past this size
inline constexpr std::string_view PhpFcgiChildren = "1";         // one serving child per parent
inline constexpr std::string_view PhpFcgiMaxRequests = "500";    // each child ends after this many

// One worker: php-cgi's parent, whose group holds its serving child.
struct PoolWorker {
    std::size_t slot = 0;                         // its place among the pool's workers, which names its port
    std::unique_ptr<core::ChildProcess> process;  // owned: going ends its process group, child and all
    std::int64_t started_at = 0;
};

class PhpPoolRunner {
public:
    // Takes over the plan, the listening sockets (one per port, in port order), the php.ini path and
    // the access log path. Sleeping, no workers, may start at once; the access log's present size
    // is the starting point, so what it held before is no activity.
    PhpPoolRunner(core::PhpPoolPlan plan, std::vector<std::unique_ptr<platform::Listener>> listeners,
                  std::filesystem::path ini_path, std::filesystem::path access_log);
    PhpPoolRunner(const PhpPoolRunner&) = delete;
    PhpPoolRunner& operator=(const PhpPoolRunner&) = delete;
    // Ends every worker (up to 10 s each) and closes the sockets.
    ~PhpPoolRunner();

    // Starts every worker of a pool that isn't running once the retry time has come. The first
    // worker that can't start fails the pool.
    void start(std::int64_t now);
    // Not running, and the retry time has come.
    [[nodiscard]] bool start_due(std::int64_t now) const;
    // The once-a-second upkeep: activity from the access log, ended workers replaced, quick
    // crashes, idle stop and keep-running restarts.
    void check(std::int64_t now, std::int64_t idle_seconds);

    // The listening sockets in port order, owned by the runner (valid while it lives).
    [[nodiscard]] std::vector<const platform::Listener*> listen_sockets() const;
    // The first worker's process id (its parent's); none without workers.
    [[nodiscard]] std::optional<int> pid() const;
    // One id per worker, that of its parent.
    [[nodiscard]] std::vector<int> pids() const;
    // The workers' exit descriptors, readable once a worker's parent has ended (owned by the
    // runner): a supervisor that waits on them too replaces a worker that died at once rather
    // than at the next check, so its port doesn't go unserved for up to a second.
    [[nodiscard]] std::vector<int> exit_descriptors() const;

    // Replaces the copy of the plan; workers, sockets and state stay.
    void update_plan(core::PhpPoolPlan plan) { plan_ = std::move(plan); }
    // Whether workers die with the thread that started them (only a thread that lives as long as
    // the service, such as the supervisor, may ask for it).
    void set_end_with_thread(core::EndWithThread mode) { end_with_thread_ = mode; }
    // Where the workers' groups are noted for the start after a crash (not owned; may be null).
    void set_ledger(core::ProcessGroupLedger* ledger) { ledger_ = ledger; }

    [[nodiscard]] const core::PhpPoolPlan& plan() const { return plan_; }
    [[nodiscard]] PoolState state() const { return state_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] std::optional<std::int64_t> last_activity() const { return last_activity_; }
    [[nodiscard]] const std::filesystem::path& ini_path() const { return ini_path_; }
    [[nodiscard]] const std::filesystem::path& access_log() const { return access_log_; }

private:
    // The plan's worker count, or one per port; none without ports.
    [[nodiscard]] std::size_t worker_count() const;
    [[nodiscard]] base::Result<void> start_worker(std::size_t slot, std::int64_t now);
    void start_all(std::int64_t now);
    void fail(std::int64_t now, const std::string& what);
    void stop_workers();
    void collect_exits(std::int64_t now);
    void note_access_log(std::int64_t now);

    core::PhpPoolPlan plan_;                                      // the planned pool, as last reloaded
    std::vector<std::unique_ptr<platform::Listener>> listeners_;  // one per port, kept open for life
    std::filesystem::path ini_path_;                              // pools/<name>/php.ini
    std::filesystem::path access_log_;                            // logs/<name>.access.log, written by nginx
    std::vector<PoolWorker> workers_;                             // the running php-cgi parents
    PoolState state_ = PoolState::sleeping;
    std::string error_;                           // the last failure; a later start keeps it
    std::intmax_t access_log_size_ = 0;           // last seen size; 0 missing, -1 unreadable
    std::optional<std::int64_t> last_activity_;   // set at every start and by access-log growth
    std::vector<std::int64_t> quick_exits_;       // checks that found a worker crashed early
    std::int64_t retry_at_ = 0;                   // earliest next start after a failure
    std::optional<std::int32_t> last_exit_code_;  // of the last worker collected by this check
    core::EndWithThread end_with_thread_ = core::EndWithThread::no;
    core::ProcessGroupLedger* ledger_ = nullptr;
};

}  // namespace zephrakon::service
