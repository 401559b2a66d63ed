/*
 * Writes the envelope of a request and reads that of a reply, using the same member names and
 * protocol version for both. Decoding checks the version, then the id, then the outcome, and stops
 * without a Response at the first that fails.
 */
#include "client/response.h"

#include "base/encodings/json_members.h"
#include "core/protocol/keys.h"
#include "core/protocol/protocol_version.h"

namespace zephrakon::client {
namespace {

namespace protocol = core::protocol;
using nlohmann::json;

bool is_protocol_version(const json& value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>() == protocol::WireProtocolVersion;
    // A version written as 1.0 parses as a float, so it is compared as one: 1.0 passes, 1.5
    // doesn't.
    return value.is_number_float() && value.get<double>() == static_cast<double>(protocol::WireProtocolVersion);
}

}  // namespace

std::string encode_request(std::int64_t id, std::string_view method, const json& params)
{
    json request = json::object();
    request[protocol::keys::Id] = id;
    request[protocol::keys::Method] = method;
    request[protocol::keys::Params] = params.is_null() ? json::object() : params;
    request[protocol::keys::V] = protocol::WireProtocolVersion;
    // Without the replace handler, dump throws on ill-formed UTF-8.
    return request.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<Response> decode_response(std::string_view text)
{
    // With exceptions off, bad JSON gives a discarded value, which the next check catches.
    json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded() || !reply.is_object())
        return std::nullopt;
    auto version = reply.find(protocol::keys::V);
    if (version == reply.end() || !is_protocol_version(*version))
        return std::nullopt;
    const auto id = base::int64_member_wrapped(reply, protocol::keys::Id);
    if (!id)
        return std::nullopt;

    Response response;
    response.id = *id;
    // Looked for first, so a reply with both members counts as a success.
    if (auto result = reply.find(protocol::keys::Result); result != reply.end()) {
        response.ok = true;
        response.result = std::move(*result);
        return response;
    }
    const json* error = base::object_member(reply, protocol::keys::Error);
    if (error == nullptr)
        return std::nullopt;
    response.code = base::text_or(*error, protocol::keys::Code, "unknown");
    response.message = base::text_or_empty(*error, protocol::keys::Message);
    return response;
}

}  // namespace zephrakon::client
