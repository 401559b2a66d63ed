#include "client/response.h"

#include "core/protocol/envelope_keys.h"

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
    request[protocol::kIdKey] = id;
    request[protocol::kMethodKey] = method;
    request[protocol::kParamsKey] = params.is_null() ? json::object() : params;
    request[protocol::kVersionKey] = protocol::kProtocolVersion;
    return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<Response> decode_response(std::string_view text)
{
    json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return std::nullopt;
    auto version = reply.find(protocol::kVersionKey);
    if (version == reply.end() || !is_protocol_version(*version))
        return std::nullopt;
    auto id = reply.find(protocol::kIdKey);
    if (id == reply.end() || !id->is_number_integer())
        return std::nullopt;

    Response response;
    response.id =
        id->is_number_unsigned() ? static_cast<std::int64_t>(id->get<std::uint64_t>()) : id->get<std::int64_t>();
    if (auto result = reply.find(protocol::kResultKey); result != reply.end()) {
        response.ok = true;
        response.result = *result;
        return response;
    }
    auto error = reply.find(protocol::kErrorKey);
    if (error == reply.end() || !error->is_object())
        return std::nullopt;
    auto code = error->find(protocol::kCodeKey);
    response.code = code != error->end() && code->is_string() ? code->get<std::string>() : "unknown";
    auto message = error->find(protocol::kMessageKey);
    if (message != error->end() && message->is_string())
        response.message = message->get<std::string>();
    return response;
}

}  // namespace zephrakon::client
