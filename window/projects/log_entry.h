#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// The request log's lines as the project panel's log tab shows them.
namespace zephrakon::window {

struct LogEntry {
    std::string time;  // hh:mm:ss, local time
    std::string method;
    std::string uri;
    std::uint64_t status = 0;
    std::string duration;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

struct LocalTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
};
// Milliseconds since 1970-01-01 UTC to the local time of day.
using ToLocalTime = std::function<LocalTime(std::uint64_t)>;

// The number clamped to 0..99 in two digits.
[[nodiscard]] std::string two_digits(int number);

[[nodiscard]] std::vector<LogEntry> read_request_log(const nlohmann::json& result, const ToLocalTime& to_local_time);

// The system's own local time of day.
[[nodiscard]] LocalTime local_time_of_day(std::uint64_t milliseconds);

}  // namespace zephrakon::window
