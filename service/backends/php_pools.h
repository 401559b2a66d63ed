#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/php/php_pool_plan.h"
#include "core/php/php_pool_status.h"
#include "service/backends/php_pool_runner.h"

// Every php-cgi pool of the service, by name, as the web front drives them: made and retired on
// each reload, woken by a connection waiting on a sleeping pool's socket, checked once a second.
// No lock of its own: the owner serialises every call (the web service's lock, or the
// supervisor's). Times are steady-clock nanoseconds.
namespace zephrakon::service {

class PhpPools {
public:
    // A socket of a pool that isn't running, for the supervisor's wait. The shared reference keeps
    // the socket valid while the wait runs without the lock.
    struct SleepingSocket {
        std::shared_ptr<PhpPoolRunner> runner;
        const platform::Listener* listener = nullptr;
    };

    explicit PhpPools(std::filesystem::path web_folder)
        : web_folder_(std::move(web_folder))
    {
    }

    // Keeps the runner of every planned name (taking the new plan's fields), makes the others (a
    // failure is kept as that pool's error), starts new keep-running pools at once unless workers
    // must be started by the supervisor's thread, and releases the runners no longer planned.
    void reload(const std::vector<core::PhpPoolPlan>& plans, std::int64_t now);
    // reload without the release: runners no longer planned keep serving (and waking) until
    // retire_unplanned, for a front whose old configuration may still send them requests.
    void prepare(const std::vector<core::PhpPoolPlan>& plans, std::int64_t now);
    void retire_unplanned();

    // The sockets of every pool that isn't running.
    [[nodiscard]] std::vector<SleepingSocket> sleeping_sockets() const;
    // A connection waits on `socket`: starts its pool when it is still the planned runner of its
    // name, still not running and due; otherwise accepts and closes the connection so that nginx
    // answers at once.
    void connection_waiting(const SleepingSocket& socket, std::int64_t now);
    // The exit descriptors of every running pool's workers, with their pools.
    struct WorkerExit {
        std::shared_ptr<PhpPoolRunner> runner;
        int descriptor = -1;
    };
    [[nodiscard]] std::vector<WorkerExit> worker_exits() const;
    // One wait's descriptors: the sleeping sockets first, then the worker exits, each position
    // matching its entry.
    struct Watch {
        std::vector<SleepingSocket> sockets;
        std::vector<WorkerExit> exits;
        std::vector<int> descriptors;
    };
    [[nodiscard]] Watch watch() const;
    // The descriptors at these positions were readable: connection_waiting for a socket,
    // worker_ended once per pool for the exits.
    void ready(const Watch& watch, const std::vector<std::size_t>& positions, std::int64_t now,
               std::int64_t idle_seconds);
    // A worker of the pool has ended: the pool's check runs now (the ended worker is replaced,
    // or a crashing pool fails) when it is still the planned runner of its name.
    void worker_ended(const WorkerExit& exit, std::int64_t now, std::int64_t idle_seconds);
    // The once-a-second check of every pool.
    void check(std::int64_t now, std::int64_t idle_seconds);
    // Every pool's status entry, in name order, then the pools that couldn't be made.
    [[nodiscard]] std::vector<core::PhpPoolStatus> status(std::int64_t now) const;
    // Releases every runner: workers end, sockets close.
    void stop();

    // Workers started by the supervisor's thread may die with it; then keep-running pools start
    // at its first check rather than during the reload.
    void set_end_with_thread(core::EndWithThread mode) { end_with_thread_ = mode; }
    // The service's note of its children's groups, handed to every runner made from now on (not
    // owned; outlives the pools). Null: nothing is noted.
    void set_ledger(core::ProcessGroupLedger* ledger) { ledger_ = ledger; }

    [[nodiscard]] std::shared_ptr<PhpPoolRunner> find(const std::string& name) const;
    // The ports of every runner, planned or still retiring, by name: the next plan keeps a
    // running pool's ports and hands nobody else a port that a retiring pool still listens on.
    [[nodiscard]] std::map<std::string, std::vector<std::uint16_t>> runner_ports() const;
    // The error of a planned pool that couldn't be made; empty when there is none.
    [[nodiscard]] std::string make_error(const std::string& name) const;

private:
    std::filesystem::path web_folder_;                               // pools/ and logs/ live here
    std::map<std::string, std::shared_ptr<PhpPoolRunner>> runners_;  // by pool name
    std::map<std::string, core::PhpPoolPlan> failed_;                // planned pools that couldn't be made
    std::map<std::string, std::string> errors_;                      // their errors, by name
    std::set<std::string> planned_;                                  // the names the last reload planned
    core::EndWithThread end_with_thread_ = core::EndWithThread::no;
    core::ProcessGroupLedger* ledger_ = nullptr;
};

}  // namespace zephrakon::service
