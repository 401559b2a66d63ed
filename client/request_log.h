#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A project's request log as logs.requests gives it ("entries"), read into records. Reading never
// fails: a missing or mistyped member reads as none or empty.
namespace zephrakon::client {

struct RequestLogEntry {
    std::optional<std::uint64_t> time_ms;  // "t": milliseconds since 1970-01-01 UTC
    std::optional<std::uint64_t> status;
    std::optional<std::uint64_t> duration_ms;  // "ms"
    std::string method;
    std::string uri;
};

// The elements of "entries", in order; none without the array.
[[nodiscard]] std::vector<RequestLogEntry> read_request_log_entries(const nlohmann::json& result);

}  // namespace zephrakon::client
