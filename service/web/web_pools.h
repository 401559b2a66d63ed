#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/php/php_pool_status.h"
#include "service/web/web_plan.h"

// The PHP pools as the web front drives them: made and updated on every reload, woken from the
// supervisor's wait, checked once a second. The start-up hands the web service an implementation;
// the web service calls it only with its own lock held (the supervisor's wait excepted, which
// uses only the descriptors of a Watch). Times are steady-clock nanoseconds.
namespace zephrakon::service {

class WebPools {
public:
    // The descriptors one supervisor pass waits on (sleeping pools' sockets, running workers'
    // exits), kept valid by the watch while the wait runs without the lock.
    class Watch {
    public:
        virtual ~Watch() = default;
        std::vector<int> descriptors;
    };

    virtual ~WebPools() = default;

    // The ports every pool holds now, by pool name.
    [[nodiscard]] virtual std::map<std::string, std::vector<std::uint16_t>> ports() const = 0;
    // Makes or updates every planned pool; a pool that is no longer planned keeps running until
    // retire_unplanned, so that the configuration nginx still runs keeps working.
    virtual void reload(const std::vector<WebPlanPool>& pools, std::int64_t now) = 0;
    // Releases the pools the last reload didn't plan: their workers end, their sockets close.
    virtual void retire_unplanned() = 0;
    // Why the planned pool of that name couldn't be made; empty when it was.
    [[nodiscard]] virtual std::string make_error(const std::string& name) const = 0;
    // The access log nginx writes a line to for each of the pool's requests.
    [[nodiscard]] virtual std::filesystem::path access_log(const std::string& name) const = 0;
    // "sleeping", "running" or "failed"; none when there is no pool of that name.
    [[nodiscard]] virtual std::optional<std::string> state_name(const std::string& name) const = 0;

    [[nodiscard]] virtual std::unique_ptr<Watch> watch() const = 0;
    // The descriptors at these positions of the watch were readable: wakes the pools with a
    // waiting connection (or turns the connection away while a failed pool waits for its retry)
    // and checks the pools whose workers ended.
    virtual void ready(const Watch& watch, const std::vector<std::size_t>& positions, std::int64_t now,
                       std::int64_t idle_seconds) = 0;
    virtual void check(std::int64_t now, std::int64_t idle_seconds) = 0;
    // Each pool's status, in name order.
    [[nodiscard]] virtual std::vector<core::PhpPoolStatus> status(std::int64_t now) const = 0;
    // Releases every pool.
    virtual void stop() = 0;
};

}  // namespace zephrakon::service
