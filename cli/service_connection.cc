#include "cli/service_connection.h"

#include <string>

#include "client/service_control.h"
#include "core/ipc/channel_name.h"

namespace zephrakon::cli {

std::optional<client::ServiceClient> connect_or_start_service(std::uint32_t time_limit_ms, std::ostream& err)
{
    std::string instance = core::ipc::instance_name();
    std::string error;
    if (auto service = client::connect_service(instance, error, time_limit_ms))
        return service;
    if (!error.empty()) {
        err << "Zephrakon: " << error << '\n';
        return std::nullopt;
    }
    if (client::ensure_service(instance, error, kServiceStartWaitMs) == client::EnsureOutcome::failed) {
        err << "Zephrakon didn't start: " << error << '\n';
        return std::nullopt;
    }
    if (auto service = client::connect_service(instance, error, time_limit_ms))
        return service;
    err << "Zephrakon started but can't be reached" << (error.empty() ? "" : ": " + error) << '\n';
    return std::nullopt;
}

}  // namespace zephrakon::cli
