/*
 * Answers the update requests straight from the update service, which exists only when there is a
 * data folder.
 */
#include "service/requests/update_requests.h"

#include "core/protocol/reply.h"
#include "core/protocol/update_keys.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

std::string updates_status_request(Service& service, const protocol::Request& request)
{
    if (!service.updates)
        return no_data_folder_reply(request, kKeepsUpdate);
    return protocol::result_reply(request.id, service.updates->status_json());
}

std::string updates_check_request(Service& service, const protocol::Request& request)
{
    if (!service.updates)
        return no_data_folder_reply(request, kKeepsUpdate);
    std::string error;
    // The request goes in before the status is read, so the reply describes the state after
    // asking. A refusal carries the text the service put in `error`.
    if (!service.updates->request_check(error))
        return protocol::error_reply(request.id, protocol::UpdateCodeUnavailable, error);
    return protocol::result_reply(request.id, service.updates->status_json());
}

std::string updates_cancel_request(Service& service, const protocol::Request& request)
{
    if (!service.updates)
        return no_data_folder_reply(request, kKeepsUpdate);
    // Having nothing to cancel is a normal answer, with the value cancel returned, not an error.
    return protocol::result_reply(request.id,
                                  nlohmann::json{{protocol::UpdateKeyCancelled, service.updates->cancel()}});
}

}  // namespace zephrakon::service
