#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The client's side of the request envelope: the text of a request, and a reply read back.
namespace zephrakon::client {

// The reply to one call.
struct Response {
    std::int64_t id = 0;    // the id of the request it answers (also for an id-0 error reply)
    bool ok = false;        // the reply carried "result"
    nlohmann::json result;  // the reply's "result"; null when not ok
    std::string code;       // error replies: "code", or "unknown" when it isn't a text
    std::string message;    // error replies: "message", or empty when it isn't a text
};

// One request, compact, keys sorted: {"id":<id>,"method":<method>,"params":<params>,"v":1}. Null
// params are sent as {}; ill-formed UTF-8 in a text becomes U+FFFD.
[[nodiscard]] std::string encode_request(std::int64_t id, std::string_view method, const nlohmann::json& params);

// A reply: an object whose "v" is the number 1 and whose "id" is an integer, with a "result"
// (any value, null too) or an "error" object. No value for anything else.
[[nodiscard]] std::optional<Response> decode_response(std::string_view text);

}  // namespace zephrakon::client
