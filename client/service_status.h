#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The running service as its status reply describes it. Reading never fails: a missing or mistyped
// member keeps its default.
namespace zephrakon::client {

struct ServiceStatus {
    std::string version = "?";
    std::int64_t pid = 0;
    std::int64_t uptime_seconds = 0;
    std::optional<std::uint64_t> memory_bytes;  // none when the service couldn't measure it
};

[[nodiscard]] ServiceStatus read_service_status(const nlohmann::json& status);

}  // namespace zephrakon::client
