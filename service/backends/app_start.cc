#include <chrono>
#include <thread>

#include "core/system/steady_clock.h"
#include "platform/net/tcp_listeners.h"
#include "service/backends/app_log.h"
#include "service/backends/app_runner.h"
#include "service/backends/app_setup.h"

// One start of an app, from its first set-up step to a server that takes connections on its
// internal port, on the thread that asked for it and without the runner's lock.
namespace zephrakon::service {
using namespace core;

namespace {

constexpr auto StepWait = std::chrono::milliseconds(200);
constexpr auto ProbeEvery = std::chrono::milliseconds(100);

std::string prefixed(std::string_view text)
{
    return std::string(AppLogLinePrefix) + std::string(text);
}

}  // namespace

bool AppRunner::turned_off()
{
    std::lock_guard lock(mutex_);
    return turned_off_;
}

base::Result<std::unique_ptr<ChildProcess>> AppRunner::launch(AppCommand command, const AppSpec& spec)
{
    command.request.working_dir = spec.folder;
    command.request.log_file = log_path_;
    command.request.ledger = context_.ledger;
    return start_process(command.request);
}

base::Result<void> AppRunner::run_setup(const AppSpec& spec, std::uint16_t port)
{
    base::Result<std::vector<AppSetupStep>> steps = app_setup(spec, port);
    if (!steps) {
        append_log_line(log_path_, prefixed("can't set up: " + steps.error()));
        return std::move(steps).refusal();
    }
    const auto first = std::chrono::steady_clock::now();
    const auto budget = std::chrono::seconds(context_.setup_seconds);
    for (AppSetupStep& step : *steps) {
        append_log_line(log_path_, prefixed(step.command.label));
        const std::string label = step.command.label;
        ZEPH_TRY(std::unique_ptr<ChildProcess> launched, launch(std::move(step.command), spec));
        std::unique_ptr<ChildProcess> program = std::move(launched);
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(budget - (std::chrono::steady_clock::now() - first));
        const auto deadline = std::chrono::steady_clock::now() + std::max(left, std::chrono::seconds(1));
        std::optional<std::uint32_t> code;
        while (!code) {
            if (std::chrono::steady_clock::now() >= deadline || turned_off()) {
                program->terminate();
                break;
            }
            code = program->wait(StepWait);
        }
        if (code && *code == 0) {
            if (step.on_success)
                step.on_success();
            continue;
        }
        if (step.on_failure) {
            program.reset();  // the half-made files are no longer in use
            step.on_failure();
        }
        return base::failed(code ? label + " failed:\n" + app_log_tail(log_path_) : label + " didn't finish");
    }
    return base::succeeded();
}

base::Result<AppRunner::StartedServer> AppRunner::await_server(StartedServer server, std::uint16_t port)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(context_.start_seconds);
    const std::string on_port = std::to_string(port);
    for (;;) {
        if (turned_off())
            return base::failed(std::string(AppTurnedOff));
        if (!server.process->running()) {
            const auto code = static_cast<std::int32_t>(server.process->exit_code().value_or(0));
            return base::failed(server.label + " ended (exit " + std::to_string(code) +
                                ") before it took connections on port " + on_port + ":\n" + app_log_tail(log_path_));
        }
        // Not even a probe goes to another user's listener: it would be taken for the app.
        if (platform::port_listener_holder(port) == platform::ListenerHolder::another_user)
            return base::failed(server.label + " couldn't be reached: " + port_held_by_another_user(port));
        for (const platform::IpFamily family : {platform::IpFamily::v4, platform::IpFamily::v6}) {
            if (platform::connect_loopback(port, family)) {
                server.ipv6 = family == platform::IpFamily::v6;
                return server;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(ProbeEvery);
    }
    return base::failed(server.label + " didn't take connections on port " + on_port + " within " +
                        std::to_string(context_.start_seconds) + " s (does it listen on the PORT it's given?):\n" +
                        app_log_tail(log_path_));
}

base::Result<AppRunner::StartedServer> AppRunner::run_app(const AppSpec& spec, std::uint16_t port)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(log_path_, code);
    if (!code && size > AppLogLimit)
        std::filesystem::remove(log_path_, code);
    ZEPH_TRY_VOID(run_setup(spec, port));
    base::Result<AppCommand> command = app_start_command(spec, port);
    if (!command) {
        append_log_line(log_path_, prefixed("can't start: " + command.error()));
        return std::move(command).refusal();
    }
    StartedServer server;
    server.label = command->label;
    append_log_line(log_path_, prefixed(server.label + " (port " + std::to_string(port) + ")"));
    ZEPH_TRY(std::unique_ptr<ChildProcess> launched, launch(std::move(*command), spec));
    server.process = std::move(launched);
    return await_server(std::move(server), port);
}

}  // namespace zephrakon::service
