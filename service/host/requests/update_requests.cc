#include "service/host/requests/update_requests.h"

#include "core/protocol/keys.h"
#include "core/protocol/update_codes.h"
#include "service/host/refusals.h"
#include "service/host/service.h"

namespace zephrakon::service {
using namespace core;

std::optional<Refusal> updates_status_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    result = service.updates->status_json();
    return std::nullopt;
}

std::optional<Refusal> updates_check_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    if (const auto asked = service.updates->request_check(); !asked)
        return refused(protocol::codes::UpdatesUnavailable, asked.error());
    result = service.updates->status_json();
    return std::nullopt;
}

std::optional<Refusal> updates_cancel_request(Service& service, const nlohmann::json&, nlohmann::json& result)
{
    result[protocol::keys::Cancelled] = service.updates->cancel();
    return std::nullopt;
}

}  // namespace zephrakon::service
