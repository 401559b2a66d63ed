/*
 * Hands out ports in two passes: first each pool or app claims its previous ports, then the gaps
 * are filled with find_free_port. Between the passes the previous plan's ports join `used`, so new
 * ones can't collide with servers still running. assign_app_ports also reads the pools' ports, so
 * it has to run after assign_pool_ports.
 */
#include "service/projects/plan_ports.h"

#include <set>

#include "core/net/find_free_port.h"

namespace zephrakon::service {
using namespace core;

namespace {

}  // namespace

bool assign_pool_ports(SitePlan& plan, const std::map<std::string, std::vector<std::uint16_t>>& previous,
                       const PortProbe& probe, std::size_t workers, std::uint16_t first)
{
    std::set<std::uint16_t> used;
    for (PlanPool& pool : plan.pools) {
        pool.ports.clear();
        const auto earlier = previous.find(pool.name);
        // A different worker count drops the old ports altogether: going from 2 to 3 workers gives
        // the pool three new ones.
        if (earlier == previous.end() || earlier->second.size() != workers)
            continue;
        // Claims on a copy, all or nothing. With 9100 in `used`, a pool that had 9100 and 9101
        // keeps neither. Kept ports aren't probed, since the pool's own running server may be
        // holding them.
        std::set<std::uint16_t> taken = used;
        bool all_free = true;
        for (const std::uint16_t port : earlier->second)
            all_free = all_free && taken.insert(port).second;
        if (!all_free)
            continue;
        pool.ports = earlier->second;
        used = std::move(taken);
    }
    // A pool that is gone may still run until the new configuration is in force.
    for (const auto& [name, ports] : previous)
        used.insert(ports.begin(), ports.end());
    for (PlanPool& pool : plan.pools) {
        while (pool.ports.size() < workers) {
            const auto port = find_free_port(first, used, probe, LoopbackRangeSize);
            if (!port)
                return false;
            pool.ports.push_back(*port);
            used.insert(*port);
        }
    }
    return true;
}

bool assign_app_ports(SitePlan& plan, const std::map<std::string, std::uint16_t>& previous, const PortProbe& probe,
                      std::uint16_t first)
{
    std::set<std::uint16_t> used;
    for (const PlanPool& pool : plan.pools)
        used.insert(pool.ports.begin(), pool.ports.end());
    for (AppSpec& app : plan.apps) {
        app.port = 0;
        const auto earlier = previous.find(app.name);
        // Zero means no port yet. If two apps had the same port, the first in the plan keeps it
        // and the other gets a new one below.
        if (earlier != previous.end() && earlier->second != 0 && used.insert(earlier->second).second)
            app.port = earlier->second;
    }
    for (const auto& [name, port] : previous)
        used.insert(port);
    for (AppSpec& app : plan.apps) {
        if (app.port != 0)
            continue;
        const auto port = find_free_port(first, used, probe, LoopbackRangeSize);
        if (!port)
            return false;
        app.port = *port;
        used.insert(*port);
    }
    return true;
}

}  // namespace zephrakon::service
