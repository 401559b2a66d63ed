/*
 * Answers the host's two requests about itself: a status reading put together from the service's
 * start time and its memory figure, and a quit that succeeds without stopping anything here.
 */
#include "service/host/requests/host_requests.h"

#include "core/protocol/keys.h"
#include "core/version/product_version.h"
#include "platform/process/own_process_id.h"
#include "service/host/requests/json_or_null.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

nlohmann::json status_json(std::chrono::steady_clock::time_point started, std::optional<std::uint64_t> memory)
{
    nlohmann::json status = nlohmann::json::object();
    status[std::string(protocol::keys::Version)] = std::string(core::product_version());
    status[std::string(protocol::keys::Pid)] = platform::own_process_id();
    // The cast drops the fraction, so 59.9 seconds are reported as 59; the steady clock keeps
    // changes of the wall clock out of the figure.
    auto uptime = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    status[std::string(protocol::keys::UptimeS)] = uptime.count();
    status[std::string(protocol::keys::MemoryBytes)] = json_or_null(memory);
    return status;
}

std::optional<base::Refusal> status_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    result = status_json(service.started, service.memory.bytes(std::chrono::steady_clock::now()));
    return std::nullopt;
}

std::optional<base::Refusal> quit_request(Service&, const nlohmann::json&, nlohmann::json&)
{
    // Success is the whole signal: the stop belongs after the reply is written.
    return std::nullopt;
}

}  // namespace zephrakon::service
