/*
 * Turns an epoch second, either the current one or one parsed from UTC text, into local calendar
 * fields with localtime_r.
 */
#include "platform/clock/local_time.h"

#include <cstdio>
#include <string>
#include <time.h>

namespace zephrakon::platform {

LocalTime local_now()
{
    const time_t now = ::time(nullptr);
    struct tm fields { };
    // When the conversion fails, the caller gets the struct's defaults, 1970-01-01 00:00.
    if (::localtime_r(&now, &fields) == nullptr)
        return {};
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min};
}

std::optional<LocalTime> local_time_of_utc(std::string_view text)
{
    static constexpr std::string_view Shape = "0000-00-00T00:00:00Z";
    if (text.size() != Shape.size())
        return std::nullopt;
    // Each position is checked first because sscanf's %d would also take blanks and signs, such as
    // "+1" for a month.
    for (std::size_t at = 0; at < Shape.size(); ++at) {
        bool digit = text[at] >= '0' && text[at] <= '9';
        if (Shape[at] == '0' ? !digit : text[at] != Shape[at])
            return std::nullopt;
    }
    struct tm fields { };
    const std::string copy(text);
    if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6)
        return std::nullopt;
    // Second 60 is let through for leap seconds; timegm carries it over, so 23:59:60 becomes 00:00
    // of the next day.
    if (fields.tm_mon < 1 || fields.tm_mon > 12 || fields.tm_mday < 1 || fields.tm_mday > 31 || fields.tm_hour > 23 ||
        fields.tm_min > 59 || fields.tm_sec > 60)
        return std::nullopt;
    // struct tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    const time_t seconds = ::timegm(&fields);
    struct tm local { };
    if (seconds == static_cast<time_t>(-1) || ::localtime_r(&seconds, &local) == nullptr)
        return std::nullopt;
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

}  // namespace zephrakon::platform
