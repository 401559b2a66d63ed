#pragma once

#include <cstdint>
#include <string>

// How zeph writes sizes and durations.
namespace zephrakon::cli {

// KB below 1,048,576 bytes, else MB (no larger unit), with one digit after the point: "1.5 KB",
// "5120.0 MB".
[[nodiscard]] std::string format_byte_size(std::uint64_t bytes);

// The two largest units that apply: "1d 1h", "23h 59m", "1m 0s", "59s" (negative values in s).
[[nodiscard]] std::string format_duration(std::int64_t seconds);

}  // namespace zephrakon::cli
