#include "service/requests/host_requests.h"

#include "core/processes/process_utilities.h"
#include "core/protocol/reply.h"
#include "core/protocol/status_keys.h"
#include "platform/process/own_process_id.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

nlohmann::json status_json(std::chrono::steady_clock::time_point started)
{
    nlohmann::json status = nlohmann::json::object();
    status[std::string(protocol::kStatusVersionKey)] = ZEPHRAKON_VERSION_TEXT;
    status[std::string(protocol::kStatusPidKey)] = platform::own_process_id();
    auto uptime = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    status[std::string(protocol::kStatusUptimeKey)] = uptime.count();
    if (auto memory = process_memory_bytes())
        status[std::string(protocol::kStatusMemoryKey)] = *memory;
    else
        status[std::string(protocol::kStatusMemoryKey)] = nullptr;
    return status;
}

std::string status_request(Service& service, const protocol::Request& request)
{
    return protocol::result_reply(request.id, status_json(service.started));
}

std::string quit_request(Service&, const protocol::Request& request)
{
    return protocol::result_reply(request.id, nlohmann::json::object());
}

}  // namespace zephrakon::service
