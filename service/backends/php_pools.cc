/*
 * Keeps one runner per pool name and turns plans, waiting connections and worker exits into calls
 * on those runners. A reload sorts each planned name into runners_ or, when its runner can't be
 * made, into failed_ and errors_; planned_ then decides which older runners are released. A wait
 * cycle takes watch(), waits on its descriptors elsewhere, and hands the readable positions with
 * the same Watch to ready(). A reload may come in between, so the handlers look the pool up by
 * name again before acting.
 */
#include "service/backends/php_pools.h"

#include <set>

#include "core/protocol/keys.h"
#include "service/backends/make_php_pool.h"

namespace zephrakon::service {
using namespace core;

namespace {

namespace keys = protocol::keys;

// Fills in what the plan and the state tell; status() adds the pids, the idle time and the error.
PhpPoolStatus plan_entry(const PhpPoolPlan& plan, PoolState state)
{
    PhpPoolStatus entry;
    entry.name = plan.name;
    entry.php_version = plan.php_version;
    entry.ports = plan.ports;
    entry.state = pool_state_name(state);
    entry.sites = plan.sites;
    entry.keep_running = plan.keep_running;
    return entry;
}

}  // namespace

void PhpPools::reload(const std::vector<PhpPoolPlan>& plans, std::int64_t now)
{
    prepare(plans, now);
    retire_unplanned();
}

void PhpPools::retire_unplanned()
{
    // Drops only the map's reference: a runner that a Watch still holds lives until that Watch
    // goes.
    std::erase_if(runners_, [this](const auto& entry) { return !planned_.contains(entry.first); });
}

void PhpPools::prepare(const std::vector<PhpPoolPlan>& plans, std::int64_t now)
{
    // Forgetting the earlier failures means that a pool which couldn't be made last time is tried
    // again below.
    planned_.clear();
    failed_.clear();
    errors_.clear();
    for (const PhpPoolPlan& plan : plans) {
        // When a name is planned twice, the first plan counts and the later ones are skipped.
        if (!planned_.insert(plan.name).second)
            continue;
        auto existing = runners_.find(plan.name);
        if (existing != runners_.end()) {
            existing->second->update_plan(plan);
            continue;
        }
        base::Result<std::unique_ptr<PhpPoolRunner>> made = make_php_pool(plan, web_folder_);
        if (!made) {
            failed_.emplace(plan.name, plan);
            errors_.emplace(plan.name, made.error());
            continue;
        }
        std::shared_ptr<PhpPoolRunner> runner(std::move(*made));
        runner->set_end_with_thread(end_with_thread_);
        runner->set_ledger(ledger_);
        if (plan.keep_running && end_with_thread_ == EndWithThread::no)
            runner->start(now);
        runners_.emplace(plan.name, std::move(runner));
    }
}

std::vector<PhpPools::SleepingSocket> PhpPools::sleeping_sockets() const
{
    std::vector<SleepingSocket> sockets;
    for (const auto& [name, runner] : runners_) {
        if (runner->state() == PoolState::running)
            continue;
        for (const platform::Listener* listener : runner->listen_sockets())
            sockets.push_back(SleepingSocket{runner, listener});
    }
    return sockets;
}

void PhpPools::connection_waiting(const SleepingSocket& socket, std::int64_t now)
{
    auto planned = runners_.find(socket.runner->plan().name);
    // Since the watch was taken, the pool may have been retired, replaced under the same name, or
    // started through another of its sockets in this same round. Nothing is done then.
    if (planned == runners_.end() || planned->second != socket.runner || socket.runner->state() == PoolState::running)
        return;
    // While a start isn't due, the connection is dropped; left pending, it would keep the socket
    // readable and end the next wait at once.
    if (socket.runner->start_due(now))
        socket.runner->start(now);
    else
        platform::drop_pending_connection(*socket.listener);
}

std::vector<PhpPools::WorkerExit> PhpPools::worker_exits() const
{
    std::vector<WorkerExit> exits;
    for (const auto& [name, runner] : runners_) {
        for (int descriptor : runner->exit_descriptors())
            exits.push_back(WorkerExit{runner, descriptor});
    }
    return exits;
}

PhpPools::Watch PhpPools::watch() const
{
    Watch watch;
    watch.sockets = sleeping_sockets();
    watch.exits = worker_exits();
    for (const SleepingSocket& socket : watch.sockets)
        watch.descriptors.push_back(socket.listener->socket.get());
    for (const WorkerExit& exit : watch.exits)
        watch.descriptors.push_back(exit.descriptor);
    return watch;
}

void PhpPools::ready(const Watch& watch, const std::vector<std::size_t>& positions, std::int64_t now,
                     std::int64_t idle_seconds)
{
    std::set<const PhpPoolRunner*> checked;
    for (std::size_t position : positions) {
        if (position < watch.sockets.size()) {
            connection_waiting(watch.sockets[position], now);
            continue;
        }
        // Positions past the sockets count into the exits: with 3 sockets, position 4 is exits[1].
        // at() throws when a position fits neither list.
        const WorkerExit& exit = watch.exits.at(position - watch.sockets.size());
        // One check covers the whole pool, so several ended workers of one runner lead to a single
        // check here.
        if (checked.insert(exit.runner.get()).second)
            worker_ended(exit, now, idle_seconds);
    }
}

void PhpPools::worker_ended(const WorkerExit& exit, std::int64_t now, std::int64_t idle_seconds)
{
    // A runner that was retired or replaced since the watch was taken gets no check, so its
    // workers aren't replaced.
    if (find(exit.runner->plan().name) == exit.runner)
        exit.runner->check(now, idle_seconds);
}

void PhpPools::check(std::int64_t now, std::int64_t idle_seconds)
{
    for (const auto& [name, runner] : runners_)
        runner->check(now, idle_seconds);
}

std::vector<PhpPoolStatus> PhpPools::status(std::int64_t now) const
{
    std::vector<PhpPoolStatus> entries;
    for (const auto& [name, runner] : runners_) {
        PhpPoolStatus entry = plan_entry(runner->plan(), runner->state());
        if (std::optional<int> pid = runner->pid()) {
            entry.pid = *pid;
            entry.pids = runner->pids();
        }
        // Whole seconds, rounded down: 2.9 s since the last activity shows as 2.
        if (runner->state() == PoolState::running && runner->last_activity())
            entry.idle_seconds = (now - *runner->last_activity()) / 1'000'000'000;
        entry.error = runner->error();
        entries.push_back(std::move(entry));
    }
    for (const auto& [name, plan] : failed_) {
        PhpPoolStatus entry = plan_entry(plan, PoolState::failed);
        // at() relies on prepare() filling failed_ and errors_ with the same names.
        entry.error = errors_.at(name);
        entries.push_back(std::move(entry));
    }
    return entries;
}

void PhpPools::stop()
{
    planned_.clear();
    runners_.clear();
    failed_.clear();
    errors_.clear();
}

std::shared_ptr<PhpPoolRunner> PhpPools::find(const std::string& name) const
{
    auto found = runners_.find(name);
    return found == runners_.end() ? nullptr : found->second;
}

std::map<std::string, std::vector<std::uint16_t>> PhpPools::runner_ports() const
{
    std::map<std::string, std::vector<std::uint16_t>> ports;
    for (const auto& [name, runner] : runners_)
        ports[name] = runner->plan().ports;
    return ports;
}

std::string PhpPools::make_error(const std::string& name) const
{
    auto found = errors_.find(name);
    return found == errors_.end() ? std::string() : found->second;
}

}  // namespace zephrakon::service
