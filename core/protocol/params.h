#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// The readers of request parameters that every handler uses. None of them throws.
namespace zephrakon::core::protocol {

// The value when params is an object and `key` is a JSON boolean there, else none.
[[nodiscard]] std::optional<bool> optional_bool_param(const nlohmann::json& params, std::string_view key);

// The text when params is an object and `key` is a JSON string there, else the empty text.
[[nodiscard]] std::string string_param(const nlohmann::json& params, std::string_view key);

// The member when params is an object holding `key`, else a null value. A reference into params:
// what a client sent is never copied, as a copy recurses once per level of nesting.
[[nodiscard]] const nlohmann::json& member_or_null(const nlohmann::json& params, std::string_view key);

// The "id" member when params is an object and it is a JSON integer (signed or unsigned form, read
// as signed 64 bits), else none.
[[nodiscard]] std::optional<std::int64_t> job_id_param(const nlohmann::json& params);

}  // namespace zephrakon::core::protocol
