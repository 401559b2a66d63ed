#pragma once

#include <string_view>

// The result of the `status` request.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kStatusVersionKey = "version";
inline constexpr std::string_view kStatusPidKey = "pid";
inline constexpr std::string_view kStatusUptimeKey = "uptime_s";
inline constexpr std::string_view kStatusMemoryKey = "memory_bytes";

}  // namespace zephrakon::core::protocol
