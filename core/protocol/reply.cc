/*
 * Builds the reply envelopes as text, either from a JSON value through compact_json or by joining
 * strings around a result that is already serialised.
 */
#include "core/protocol/reply.h"

#include "core/protocol/keys.h"
#include "core/protocol/protocol_version.h"

namespace zephrakon::core::protocol {

std::string compact_json(const nlohmann::json& value)
{
    // Indent -1 keeps the text on one line, and false leaves non-ASCII characters as UTF-8. The
    // default error handler would throw on ill-formed UTF-8.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string result_reply(std::int64_t id, nlohmann::json result)
{
    nlohmann::json reply = nlohmann::json::object();
    reply[std::string(keys::V)] = WireProtocolVersion;
    reply[std::string(keys::Id)] = id;
    reply[std::string(keys::Result)] = std::move(result);
    return compact_json(reply);
}

std::string result_reply_text(std::int64_t id, std::string_view result_text)
{
    // The keys in the order compact_json sorts them: id, result, v.
    std::string reply = "{\"";
    reply += keys::Id;
    reply += "\":" + std::to_string(id) + ",\"";
    reply += keys::Result;
    reply += "\":";
    // Spliced in unparsed, so it must be one complete JSON value: id 7 with {} gives
    // {"id":7,"result":{},"v":1}, while an empty text would give broken JSON.
    reply += result_text;
    reply += ",\"";
    reply += keys::V;
    reply += "\":" + std::to_string(WireProtocolVersion) + "}";
    return reply;
}

std::string error_reply(std::int64_t id, std::string_view code, std::string_view message)
{
    nlohmann::json error = nlohmann::json::object();
    error[std::string(keys::Code)] = code;
    error[std::string(keys::Message)] = message;
    nlohmann::json reply = nlohmann::json::object();
    reply[std::string(keys::V)] = WireProtocolVersion;
    reply[std::string(keys::Id)] = id;
    reply[std::string(keys::Error)] = std::move(error);
    return compact_json(reply);
}

}  // namespace zephrakon::core::protocol
