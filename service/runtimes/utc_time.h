#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// UTC calendar times in the fixed forms the runtime list, HTTP and the status replies use:
// proleptic Gregorian calendar, no leap seconds, seconds since 1970-01-01T00:00:00Z.
namespace zephrakon::service {

// The RFC 7231 form only, "Sun, 06 Nov 1994 08:49:37 GMT" (29 characters); the weekday isn't
// checked, month names are case-sensitive, a second of 60 counts as the next minute's first.
[[nodiscard]] std::optional<std::int64_t> parse_http_date(std::string_view text);

// Exactly "YYYY-MM-DDTHH:MM:SSZ" with a real calendar date and second at most 59.
[[nodiscard]] std::optional<std::int64_t> parse_iso_time(std::string_view text);

// "YYYY-MM-DDTHH:MM:SSZ".
[[nodiscard]] std::string iso_time(std::int64_t seconds);

// "YYYY-MM-DD HH:MM UTC", rounded down to the minute (also before 1970).
[[nodiscard]] std::string format_utc_minutes(std::int64_t seconds);

}  // namespace zephrakon::service
