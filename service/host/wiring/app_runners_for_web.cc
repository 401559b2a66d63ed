/*
 * Keeps the app runners by name and lets the web front drive them through the WebApps interface. A
 * reload matches the runners to the planned apps; between reloads the front takes a watch of their
 * sockets, reports the ready ones back by position, and passes on the clock through check(). The
 * class takes no lock of its own, so a call that changes the maps must not overlap with another
 * call.
 */
#include "service/host/wiring/app_runners_for_web.h"

#include "service/backends/app_runner.h"

namespace zephrakon::service {
using namespace core;

namespace {

class RunnerWatch : public WebApps::Watch {
public:
    // Shared owners: a runner dropped by a reload stays alive while a watch still lists it, so the
    // watch's positions keep naming the same runners.
    std::vector<std::shared_ptr<AppRunner>> runners;  // in the order of the descriptors
};

class AppRunnersForWeb : public WebApps {
public:
    AppRunnersForWeb(std::filesystem::path web_folder, std::uint16_t first_internal_port, ProcessGroupLedger* ledger)
        : web_folder_(std::move(web_folder))
        , first_internal_port_(first_internal_port)
        , ledger_(ledger)
    {
    }

    // A stop() before this one is harmless, since it leaves the map empty and the second finds
    // nothing to do.
    ~AppRunnersForWeb() override { stop(); }

    std::map<std::string, std::uint16_t> ports() const override
    {
        std::map<std::string, std::uint16_t> ports;
        for (const auto& [name, runner] : runners_)
            ports[name] = runner->front().port;
        return ports;
    }

    void reload(const std::vector<WebPlanApp>& apps) override
    {
        // Runners that stay are moved here one by one, so whatever is left in runners_ after the
        // loop belongs to apps that are no longer planned.
        std::map<std::string, std::shared_ptr<AppRunner>> kept;
        errors_.clear();
        for (const WebPlanApp& app : apps) {
            const auto found = runners_.find(app.name);
            // The front port decides whether a runner survives: an app still on 9001 is updated in
            // place, while one that goes from 9001 to 9002 has its runner stopped and a new one
            // made.
            if (found != runners_.end() && found->second->front().port == app.port) {
                found->second->update(app);
                kept[app.name] = found->second;
                runners_.erase(found);
                continue;
            }
            if (found != runners_.end()) {
                found->second->stop();  // its front port moves: the old socket goes with it
                runners_.erase(found);
            }
            base::Result<std::shared_ptr<AppRunner>> runner = make_app_runner(app, context());
            if (runner) {
                kept[app.name] = std::move(*runner);
            } else {
                // One app's failure doesn't end the reload. The reason is kept until the next
                // reload clears it.
                errors_[app.name] = runner.error();
            }
        }
        for (auto& [name, runner] : runners_)
            runner->stop();
        runners_ = std::move(kept);
    }

    std::string make_error(const std::string& name) const override
    {
        // An empty text means no error is noted, for an app with a runner as well as for a name
        // that was never planned.
        const auto found = errors_.find(name);
        return found != errors_.end() ? found->second : std::string();
    }

    std::unique_ptr<Watch> watch() const override
    {
        auto watch = std::make_unique<RunnerWatch>();
        for (const auto& [name, runner] : runners_) {
            watch->runners.push_back(runner);
            watch->descriptors.push_back(runner->front().socket.get());
        }
        return watch;
    }

    void ready(const Watch& watch, const std::vector<std::size_t>& positions) override
    {
        // The cast isn't checked at run time: the watch must be one that this class's watch()
        // made.
        const auto& runners = static_cast<const RunnerWatch&>(watch).runners;
        for (const std::size_t position : positions) {
            if (position < runners.size())
                runners[position]->accept();
        }
    }

    void check(std::int64_t now, std::int64_t idle_seconds) override
    {
        for (const auto& [name, runner] : runners_)
            runner->check(now, idle_seconds);
    }

    std::map<std::string, AppRunStatus> status() const override
    {
        std::map<std::string, AppRunStatus> status;
        for (const auto& [name, runner] : runners_)
            status[name] = runner->status();
        return status;
    }

    void stop() override
    {
        for (const auto& [name, runner] : runners_)
            runner->stop_and_wait();
        runners_.clear();
    }

private:
    AppRunnerContext context()
    {
        AppRunnerContext context;
        context.folder = web_folder_;
        // Each context shares the same HeldPorts object; a fresh one per runner would hide the
        // ports that the others hold.
        context.ports = ports_;
        context.first_internal_port = first_internal_port_;
        context.ledger = ledger_;
        return context;
    }

    std::filesystem::path web_folder_;
    std::uint16_t first_internal_port_;
    ProcessGroupLedger* ledger_;                                        // not owned
    std::shared_ptr<HeldPorts> ports_ = std::make_shared<HeldPorts>();  // every runner's internal ports
    std::map<std::string, std::shared_ptr<AppRunner>> runners_;
    std::map<std::string, std::string> errors_;  // planned apps without a runner: why
};

}  // namespace

std::unique_ptr<WebApps> make_web_apps(const std::filesystem::path& web_folder, std::uint16_t first_internal_port,
                                       ProcessGroupLedger* ledger)
{
    return std::make_unique<AppRunnersForWeb>(web_folder, first_internal_port, ledger);
}

}  // namespace zephrakon::service
