#pragma once

#include <optional>
#include <string_view>

namespace zephrakon::platform {

// A moment's calendar fields in the local time zone.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;   // 0-23
    int minute = 0;
};

// Now, in the local time zone (the TZ variable, else the system's).
[[nodiscard]] LocalTime local_now();

// A UTC time written YYYY-MM-DDTHH:MM:SSZ, in the local time zone; none for any other text.
[[nodiscard]] std::optional<LocalTime> local_time_of_utc(std::string_view text);

}  // namespace zephrakon::platform
