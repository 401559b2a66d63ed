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

}  // namespace zephrakon::service
