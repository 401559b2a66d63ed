#include "client/response.h"

#include "core/protocol/keys.h"
#include "core/protocol/protocol_version.h"

namespace zephrakon::client {
namespace {

namespace protocol = core::protocol;
using nlohmann::json;

bool is_protocol_version(const json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>() == protocol::kProtocolVersion;
    return value.is_number_float() && value.get<double>() == static_cast<double>(protocol::kProtocolVersion);
}

}  // namespace

std::string encode_request(std::int64_t id, std::string_view method, const json& params)
{
    json request = json::object();
    request[protocol::keys::Id] = id;
    request[protocol::keys::Method] = method;
    request[protocol::keys::Params] = params.is_null() ? json::object() : params;
    request[protocol::keys::V] = protocol::kProtocolVersion;
    return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<Response> decode_response(std::string_view text)
{
    json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return std::nullopt;
    auto version = reply.find(protocol::keys::V);
    if (version == reply.end() || !is_protocol_version(*version))
        return std::nullopt;
    auto id = reply.find(protocol::keys::Id);
    if (id == reply.end() || !id->is_number_integer())
        return std::nullopt;

    Response response;
    response.id =
        id->is_number_unsigned() ? static_cast<std::int64_t>(id->get<std::uint64_t>()) : id->get<std::int64_t>();
    if (auto result = reply.find(protocol::keys::Result); result != reply.end()) {
        response.ok = true;
        response.result = std::move(*result);
        return response;
    }
    auto error = reply.find(protocol::keys::Error);
    if (error == reply.end() || !error->is_object())
        return std::nullopt;
    auto code = error->find(protocol::keys::Code);
    response.code = code != error->end() && code->is_string() ? code->get<std::string>() : "unknown";
    auto message = error->find(protocol::keys::Message);
    if (message != error->end() && message->is_string())
        response.message = message->get<std::string>();
    return response;
}

}  // namespace zephrakon::client
