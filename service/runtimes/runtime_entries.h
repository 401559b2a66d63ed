#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/encodings/https_address.h"
#include "service/runtimes/runtime_list.h"

// The entries of the runtime list: their rules, and the look-ups over an accepted list.
namespace zephrakon::service {

// Fills `entry` member by member as they pass; the reason of the first member that fails
// ("has no valid name", ...), or no value for a valid entry.
[[nodiscard]] std::optional<std::string> parse_runtime_entry(const nlohmann::json& value, RuntimeFile& entry);

// Resets `release` and fills it; the reason of the first member that fails, or no value.
[[nodiscard]] std::optional<std::string> parse_app_entry(const nlohmann::json& value, AppRelease& release);

// The runtimes named `name` for `platform`, newest version first; equal versions keep list order.
[[nodiscard]] std::vector<RuntimeFile> find_runtime_entries(const Manifest& manifest, std::string_view name,
                                                            std::string_view platform);

// The installer package as a download: name "zephrakon", archive "file", licence "Zephrakon".
[[nodiscard]] RuntimeFile app_release_file(const AppRelease& release);

}  // namespace zephrakon::service
