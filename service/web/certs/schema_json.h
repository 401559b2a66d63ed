#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zephrakon::service {

// A certificate file's JSON (ca.json, a host's .json): read with a limit of 16,384 bytes, parsed
// without exceptions, and taken only when it is an object whose "schema" (0 when missing) is 1.
[[nodiscard]] std::optional<nlohmann::json> read_schema_json(const std::filesystem::path& path);

// The member as text; empty when it is missing or not a string.
[[nodiscard]] std::string string_member(const nlohmann::json& object, std::string_view key);

// The member as a time in seconds: a JSON integer that fits a signed 64-bit number; else no value.
[[nodiscard]] std::optional<std::int64_t> time_member(const nlohmann::json& object, std::string_view key);

}  // namespace zephrakon::service
