#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_run_status.h"
#include "service/web/web_plan.h"

// The app runners as the web front drives them: made, updated and stopped on every reload, handed
// the connections that wait on their front sockets, checked once a second. The start-up hands the
// web service an implementation; the web service calls it only with its own lock held, except
// for what the supervisor does with a Watch (its wait on the descriptors, and `ready`, which uses
// only the Watch's runners). Times are steady-clock nanoseconds.
namespace zephrakon::service {

class WebApps {
public:
    // The front sockets one supervisor pass waits on, kept open by the watch while the wait runs
    // without the lock.
    class Watch {
    public:
        virtual ~Watch() = default;
        std::vector<int> descriptors;
    };

    virtual ~WebApps() = default;

    // The front port of every runner, by app name.
    [[nodiscard]] virtual std::map<std::string, std::uint16_t> ports() const = 0;
    // Makes a runner for each planned app that has none (or whose front port moved), hands the
    // others their new spec, and stops the runners whose apps left the plan.
    virtual void reload(const std::vector<WebPlanApp>& apps) = 0;
    // Why the planned app of that name has no runner; empty when it has one.
    [[nodiscard]] virtual std::string make_error(const std::string& name) const = 0;

    [[nodiscard]] virtual std::unique_ptr<Watch> watch() const = 0;
    // The descriptors at these positions of the watch were readable: their runners accept. Needs
    // no lock: it touches only what the watch holds.
    virtual void ready(const Watch& watch, const std::vector<std::size_t>& positions) = 0;
    virtual void check(std::int64_t now, std::int64_t idle_seconds) = 0;
    // App name to its runner's status; empty without runners.
    [[nodiscard]] virtual std::map<std::string, core::AppRunStatus> status() const = 0;
    // Stops every runner and waits for its threads (at most 10 s each).
    virtual void stop() = 0;
};

}  // namespace zephrakon::service
