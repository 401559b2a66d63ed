#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The two reply forms, serialised compactly with sorted keys; ill-formed UTF-8 inside a text
// becomes U+FFFD instead of failing.
namespace zephrakon::core::protocol {

// {"id":<id>,"result":<result>,"v":1}
[[nodiscard]] std::string result_reply(std::int64_t id, nlohmann::json result);

// The same reply around a result already written as compact JSON (compact_json's text), for an
// answer kept from an earlier request.
[[nodiscard]] std::string result_reply_text(std::int64_t id, std::string_view result_text);

// {"error":{"code":<code>,"message":<message>},"id":<id>,"v":1}
[[nodiscard]] std::string error_reply(std::int64_t id, std::string_view code, std::string_view message);

// Compact JSON text of any value, as replies are written.
[[nodiscard]] std::string compact_json(const nlohmann::json& value);

}  // namespace zephrakon::core::protocol
