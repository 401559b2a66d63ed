/*
 * Maps the web front's requests onto two separate service objects, `web` for status and reload and
 * `web_settings` for the settings, each checked before use.
 */
#include "service/requests/web_requests.h"

#include "core/protocol/reply.h"
#include "service/requests/no_data_folder.h"
#include "service/service.h"

namespace zephrakon::service {
using namespace core;

std::string web_request(Service& service, const protocol::Request& request)
{
    if (!service.web)
        return no_data_folder_reply(request, kKeepsSettings);
    // Every method but "web.reload" gets the plain status, which leaves the web front as it is.
    if (request.method == "web.reload")
        return protocol::result_reply(request.id, service.web->reload());
    return protocol::result_reply(request.id, service.web->status());
}

std::string web_settings_request(Service& service, const protocol::Request& request)
{
    if (!service.web_settings)
        return no_data_folder_reply(request, kKeepsSettings);
    ServiceRefusal refusal;
    // Every method but "web.settings.get" is treated as a set with the params as changes, so
    // another method routed here would need its own branch.
    const std::optional<nlohmann::json> answer = request.method == "web.settings.get"
        ? service.web_settings->read_web_settings(refusal)
        : service.web_settings->set(request.params, refusal);
    if (!answer)
        return protocol::error_reply(request.id, refusal.code, refusal.message);
    return protocol::result_reply(request.id, *answer);
}

}  // namespace zephrakon::service
