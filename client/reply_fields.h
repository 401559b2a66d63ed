#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Members of service replies as the clients read them: a member that is absent, of another type,
// or asked of a value that is no object counts as its default. None of these throws.
namespace zephrakon::client {

// The member as text; `fallback` (empty unless given) otherwise.
[[nodiscard]] std::string json_string_or_empty(const nlohmann::json& object, std::string_view key,
                                               std::string_view fallback = {});

// The member as a signed integer (an unsigned one read as signed 64-bit); 0 otherwise.
[[nodiscard]] std::int64_t json_integer_or_zero(const nlohmann::json& object, std::string_view key);

// The member when it is an integer of 0 or more; no value otherwise.
[[nodiscard]] std::optional<std::uint64_t> json_unsigned(const nlohmann::json& object, std::string_view key);

// True only when the member is the boolean true.
[[nodiscard]] bool json_true(const nlohmann::json& object, std::string_view key);

}  // namespace zephrakon::client
