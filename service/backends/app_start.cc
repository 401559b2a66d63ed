#include <chrono>
#include <thread>

#include "core/system/steady_clock.h"
#include "service/backends/app_log.h"
#include "service/backends/app_runner.h"
#include "service/backends/app_setup.h"

// One start of an app, from its first set-up step to a server that takes connections on its
// internal port, on the thread that asked for it and without the runner's lock.
namespace zephrakon::service {
using namespace core;

namespace {

constexpr auto kStepWait = std::chrono::milliseconds(200);
constexpr auto kProbeEvery = std::chrono::milliseconds(100);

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

std::unique_ptr<ChildProcess> AppRunner::launch(AppCommand command, const AppSpec& spec, std::string& error)
{
    command.request.working_dir = spec.folder;
    command.request.log_file = log_path_;
    command.request.ledger = context_.ledger;
    return start_process(command.request, error);
}

bool AppRunner::run_setup(const AppSpec& spec, std::uint16_t port, std::string& error)
{
    std::optional<std::vector<AppSetupStep>> steps = app_setup(spec, port, error);
    if (!steps) {
        append_log_line(log_path_, prefixed("can't set up: " + error));
        return false;
    }
    const auto first = std::chrono::steady_clock::now();
    const auto budget = std::chrono::seconds(context_.setup_seconds);
    for (AppSetupStep& step : *steps) {
        append_log_line(log_path_, prefixed(step.command.label));
        const std::string label = step.command.label;
        std::unique_ptr<ChildProcess> program = launch(std::move(step.command), spec, error);
        if (!program)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::seconds>(budget - (std::chrono::steady_clock::now() - first));
        const auto deadline = std::chrono::steady_clock::now() + std::max(left, std::chrono::seconds(1));
        std::optional<std::uint32_t> code;
        while (!code) {
            if (std::chrono::steady_clock::now() >= deadline || turned_off()) {
                program->terminate();
                break;
            }
            code = program->wait(kStepWait);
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
        error = code ? label + " failed:\n" + app_log_tail(log_path_) : label + " didn't finish";
        return false;
    }
    return true;
}

std::unique_ptr<ChildProcess> AppRunner::await_server(std::unique_ptr<ChildProcess> server, const std::string& label,
                                                      std::uint16_t port, bool& ipv6, std::string& error)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(context_.start_seconds);
    const std::string on_port = std::to_string(port);
    for (;;) {
        if (turned_off()) {
            error = AppTurnedOff;
            return nullptr;
        }
        if (!server->running()) {
            const auto code = static_cast<std::int32_t>(server->exit_code().value_or(0));
            error = label + " ended (exit " + std::to_string(code) + ") before it took connections on port " + on_port +
                ":\n" + app_log_tail(log_path_);
            return nullptr;
        }
        for (const platform::IpFamily family : {platform::IpFamily::v4, platform::IpFamily::v6}) {
            if (platform::connect_loopback(port, family)) {
                ipv6 = family == platform::IpFamily::v6;
                return server;
            }
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kProbeEvery);
    }
    error = label + " didn't take connections on port " + on_port + " within " +
        std::to_string(context_.start_seconds) + " s (does it listen on the PORT it's given?):\n" +
        app_log_tail(log_path_);
    return nullptr;
}

std::unique_ptr<ChildProcess> AppRunner::run_app(const AppSpec& spec, std::uint16_t port, std::string& label,
                                                 bool& ipv6, std::string& error)
{
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(log_path_, code);
    if (!code && size > AppLogLimit)
        std::filesystem::remove(log_path_, code);
    ipv6 = false;
    if (!run_setup(spec, port, error))
        return nullptr;
    std::optional<AppCommand> command = app_start_command(spec, port, error);
    if (!command) {
        append_log_line(log_path_, prefixed("can't start: " + error));
        return nullptr;
    }
    label = command->label;
    append_log_line(log_path_, prefixed(label + " (port " + std::to_string(port) + ")"));
    std::unique_ptr<ChildProcess> server = launch(std::move(*command), spec, error);
    if (!server)
        return nullptr;
    return await_server(std::move(server), label, port, ipv6, error);
}

}  // namespace zephrakon::service
