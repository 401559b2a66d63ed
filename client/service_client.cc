#include "client/service_client.h"

#include "core/ipc/channel_client.h"
#include "core/ipc/framing.h"
#include "platform/random/random.h"

namespace zephrakon::client {

namespace {

// Requests and replies may carry a password (root's, a project's login): the wire texts are
// overwritten before they are freed, so only the caller's own copy is left to wipe.
void wipe_text(std::string& text)
{
    if (!text.empty())
        platform::wipe(text.data(), text.size());
}

}  // namespace

std::optional<std::string> ServiceClient::exchange(std::int64_t id, std::string_view method,
                                                   const nlohmann::json& params)
{
    auto request = encode_request(id, method, params);
    bool written = core::ipc::write_message(connection_, request);
    wipe_text(request);
    if (!written)
        return std::nullopt;
    return core::ipc::read_message(connection_);
}

std::optional<Response> ServiceClient::decoded(std::string_view text, std::int64_t id)
{
    auto response = decode_response(text);
    if (!response)
        return std::nullopt;
    if (response->id != id && !(response->id == 0 && !response->ok))
        return std::nullopt;
    response->id = id;
    return response;
}

std::optional<Response> ServiceClient::call(std::string_view method, const nlohmann::json& params)
{
    std::int64_t id = next_id_++;
    auto text = exchange(id, method, params);
    if (!text)
        return std::nullopt;
    auto response = decoded(*text, id);
    wipe_text(*text);
    return response;
}

std::shared_ptr<const Response> ServiceClient::call_kept(const Request& request, KeptReply& kept)
{
    std::int64_t id = next_id_++;
    auto text = exchange(id, request.method, request.params);
    if (!text)
        return nullptr;
    // The service writes a result reply as {"id":<id>,"result":...}: what follows the id is the
    // answer. An error reply (the error comes first) is decoded each time.
    const std::string head = "{\"id\":" + std::to_string(id) + ",";
    const bool result_form = text->compare(0, head.size(), head) == 0;
    if (result_form && kept.response && text->compare(head.size(), std::string::npos, kept.text) == 0)
        return kept.response;
    auto response = decoded(*text, id);
    if (!response)
        return nullptr;
    auto shared = std::make_shared<const Response>(std::move(*response));
    kept.text = result_form ? text->substr(head.size()) : std::string();
    kept.response = result_form ? shared : nullptr;
    return shared;
}

base::Result<std::optional<ServiceClient>> connect_service(std::string_view instance, std::uint32_t time_limit_ms)
{
    ZEPH_TRY(auto reach, core::ipc::reach_channel(instance));
    // A busy channel has a service behind it: saying "not there" would start a second one.
    if (reach.stayed_busy)
        return base::failed("the Zephrakon channel stayed busy; try again in a moment");
    if (!reach.connection)
        return std::optional<ServiceClient>();
    (void)reach.connection->set_time_limit(time_limit_ms);
    return std::optional<ServiceClient>(ServiceClient(std::move(*reach.connection)));
}

bool service_answers(std::string_view instance)
{
    const auto connection = core::ipc::connect_channel(instance);
    return connection && connection->has_value();
}

}  // namespace zephrakon::client
