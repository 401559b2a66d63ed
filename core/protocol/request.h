#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The request envelope as the service reads it.
namespace zephrakon::core::protocol {

// One parsed request.
struct Request {
    std::int64_t id = 0;
    std::string method;
    nlohmann::json params = nlohmann::json::object();  // always an object
};

// A request text: a JSON object with "v" the integer 1, "id" any JSON integer (read as signed 64
// bits), "method" 1 to 64 characters of a-z, 0-9, '.' and '_', and "params" an object when present
// (the empty object when absent); other members are ignored. A refusal has the code
// "unsupported_version" (an object whose "v" is missing, not an integer or not 1) or "bad_request"
// (anything else) and the message "the request couldn't be read". Never throws.
[[nodiscard]] base::Result<Request> parse_request(std::string_view text);

// A request text read once: the request or its refusal, and for a refusal the id to answer it with
// (what request_id would give; a large text that isn't JSON is costly to read twice).
struct RequestReading {
    base::Result<Request> request;
    std::int64_t refused_id = 0;
};
[[nodiscard]] RequestReading read_request(std::string_view text);

// The id to answer a text that parse_request refused with: its "id" when the text is an object
// whose "id" is a JSON integer, else 0.
[[nodiscard]] std::int64_t request_id(std::string_view text);

// True when every character is a-z, 0-9, '.' or '_' and there are 1 to 64 of them.
[[nodiscard]] bool is_valid_method_name(std::string_view method);

}  // namespace zephrakon::core::protocol
