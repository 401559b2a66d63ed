#include "cli/service_connection.h"

#include <string>

#include "client/service_control.h"
#include "core/ipc/channel_name.h"

namespace zephrakon::cli {

std::optional<client::ServiceClient> connect_or_start_service(std::uint32_t time_limit_ms, std::ostream& err)
{
    std::string instance = core::ipc::instance_name();
    auto connected = client::connect_service(instance, time_limit_ms);
    if (!connected) {
        err << "Zephrakon: " << connected.error() << '\n';
        return std::nullopt;
    }
    if (*connected)
        return std::move(*connected);
    if (auto ensured = client::ensure_service(instance, CliServiceStartWaitMs); !ensured) {
        err << "Zephrakon didn't start: " << ensured.error() << '\n';
        return std::nullopt;
    }
    connected = client::connect_service(instance, time_limit_ms);
    if (connected && *connected)
        return std::move(*connected);
    err << "Zephrakon started but can't be reached" << (connected ? "" : ": " + connected.error()) << '\n';
    return std::nullopt;
}

}  // namespace zephrakon::cli
