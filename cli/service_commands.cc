#include "cli/service_commands.h"

#include <cstdint>

#include "cli/command_table.h"
#include "cli/service_connection.h"
#include "cli/stopped_answering.h"
#include "cli/text_formats.h"
#include "client/requests.h"
#include "client/service_client.h"
#include "client/service_control.h"
#include "client/service_status.h"
#include "core/ipc/channel_name.h"

namespace zephrakon::cli {
namespace {

using nlohmann::json;

int stop_service_now(std::ostream& out, std::ostream& err)
{
    const auto stopped = client::stop_service(core::ipc::instance_name(), ServiceStopTimeLimitMs);
    if (stopped) {
        out << "Zephrakon is stopped.\n";
        return ExitDone;
    }
    err << "Zephrakon didn't stop: " << stopped.error() << '\n';
    return ExitFailed;
}

}  // namespace

int status_command(bool json_output, std::ostream& out, std::ostream& err)
{
    auto connected = client::connect_service(core::ipc::instance_name(), StatusTimeLimitMs);
    if (!connected) {
        err << "Zephrakon: " << connected.error() << '\n';
        return ExitFailed;
    }
    if (!*connected) {
        out << "Zephrakon isn't running. Start it with: zeph service start\n";
        return ExitNoService;
    }
    std::optional<client::ServiceClient>& service = *connected;
    auto reply = service->call(client::requests::status());
    if (!reply || !reply->ok || !reply->result.is_object()) {
        err << "Zephrakon is running but didn't answer properly.\n";
        return ExitFailed;
    }
    const json& status = reply->result;
    if (json_output) {
        out << status.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
        return ExitDone;
    }
    const client::ServiceStatus read = client::read_service_status(status);
    out << "Zephrakon " << read.version << " is running (pid " << read.pid << ", up "
        << format_duration(read.uptime_seconds);
    if (read.memory_bytes)
        out << ", memory " << format_byte_size(*read.memory_bytes);
    out << ")\n";
    return ExitDone;
}

int service_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() == 1 && args[0] == "start") {
        const auto ensured = client::ensure_service(core::ipc::instance_name(), CliServiceStartWaitMs);
        if (ensured) {
            out << (*ensured == client::EnsureOutcome::started ? "Zephrakon started.\n"
                                                               : "Zephrakon is already running.\n");
            return ExitDone;
        }
        err << "Zephrakon didn't start: " << ensured.error() << '\n';
        return ExitFailed;
    }
    if (args.size() == 1 && args[0] == "stop")
        return stop_service_now(out, err);
    err << "Usage: zeph service start | zeph service stop\n";
    return ExitUsage;
}

int stop_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (args.size() > 1) {
        err << "Usage: zeph stop [project]\n";
        return ExitUsage;
    }
    if (args.empty())
        return stop_service_now(out, err);
    auto service = connect_or_start_service(ProjectSwitchTimeLimitMs, err);
    if (!service)
        return ExitFailed;
    auto reply = service->call(client::requests::project_on(args[0], false));
    if (!reply || !reply->ok)
        return print_stopped_answering(reply, err);
    out << args[0] << " is off.\n";
    return ExitDone;
}

}  // namespace zephrakon::cli
