#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

namespace zephrakon::service {

struct Service;

// The result of `status`: "version" "0.1.0", "pid", "uptime_s" (whole seconds since `started`)
// and "memory_bytes" (`memory`: the process's private bytes, null when they can't be read).
[[nodiscard]] nlohmann::json status_json(std::chrono::steady_clock::time_point started,
                                         std::optional<std::uint64_t> memory);

// `status`: the result of status_json.
[[nodiscard]] std::optional<base::Refusal> status_request(Service& service, const nlohmann::json& params,
                                                          nlohmann::json& result);

// `quit`: the empty object. The connection loop begins the stop once this reply is written.
[[nodiscard]] std::optional<base::Refusal> quit_request(Service& service, const nlohmann::json& params,
                                                        nlohmann::json& result);

}  // namespace zephrakon::service
