/*
 * Converts between seconds since 1970 and calendar text with integer arithmetic alone, keeping no
 * state between calls. Parsing checks the length and separators first and then reads the digit
 * groups; seconds_of checks the ranges before days_from_civil counts the days. Formatting goes the
 * other way: format_time splits off the time of day and civil_from_days turns the day count into a
 * date.
 */
#include "service/runtimes/utc_time.h"

#include <array>
#include <cstdio>

namespace zephrakon::service {
namespace {

constexpr std::int64_t SecondsPerDay = 86'400;

struct CivilDate {
    std::int64_t year;
    unsigned month;  // 1..12
    unsigned day;    // 1..31
};

bool is_leap_year(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1..12, as it indexes the table unchecked; seconds_of tests it before calling.
// February 2000 gives 29, February 1900 gives 28.
unsigned month_length(std::int64_t year, unsigned month)
{
    static constexpr std::array<unsigned, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// Days since 1970-01-01 of a date in the proleptic Gregorian calendar (H. Hinnant's method).
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so a leap day falls at the year's end. 1970-01-01 becomes year
    // 1969, era 4, year_of_era 369, day_of_year 306 and day_of_era 135080; 4 * 146097 + 135080 -
    // 719468 is 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted down first: year -1 gives era
    // -1 and year_of_era 399.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto year_of_era = static_cast<unsigned>(year - era * 400);
    // The part before the day gives the days before each month from March on: 0, 31, 61, 92 and so
    // forth.
    const unsigned day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146'097 + static_cast<std::int64_t>(day_of_era) - 719'468;
}

CivilDate civil_from_days(std::int64_t days)
{
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const auto day_of_era = static_cast<unsigned>(days - era * 146'097);
    // Takes out the leap days before dividing by 365. For 1970-01-01, (135080 - 92 + 3 - 0) / 365
    // is 369. The last term keeps the era's final day, 146096, in year 399 instead of 400.
    const unsigned year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const unsigned day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const unsigned shifted_month = (5 * day_of_year + 2) / 153;
    const unsigned day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    const unsigned month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    const std::int64_t year = static_cast<std::int64_t>(year_of_era) + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// The decimal value of text[from, from + count) when every character is a digit.
std::optional<unsigned> digits(std::string_view text, std::size_t from, std::size_t count)
{
    // The index isn't tested, so callers check the text's length first. A sign or a space gives
    // nothing, and the four digits asked for at most can't overflow.
    unsigned value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
    }
    return value;
}

struct ClockTime {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

// With max_second 60 the sum simply runs over: 23:59:60 becomes 00:00:00 of the next day.
std::optional<std::int64_t> seconds_of(const ClockTime& time, unsigned max_second)
{
    if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > month_length(time.year, time.month))
        return std::nullopt;
    if (time.hour > 23 || time.minute > 59 || time.second > max_second)
        return std::nullopt;
    return days_from_civil(time.year, time.month, time.day) * SecondsPerDay + time.hour * 3600 + time.minute * 60 +
        time.second;
}

// The pattern needs six conversions when with_seconds is true and five when it's false, matching
// the argument types below.
std::string format_time(std::int64_t seconds, const char* pattern, bool with_seconds)
{
    std::int64_t days = seconds / SecondsPerDay;
    std::int64_t rest = seconds % SecondsPerDay;
    // The remainder of a negative number is negative, so a day is borrowed: -1 becomes day -1 and
    // second 86399, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += SecondsPerDay;
        --days;
    }
    const CivilDate date = civil_from_days(days);
    const int hour = static_cast<int>(rest / 3600);
    const int minute = static_cast<int>(rest / 60 % 60);
    const int second = static_cast<int>(rest % 60);
    std::array<char, 64> buffer{};
    if (with_seconds)
        std::snprintf(buffer.data(), buffer.size(), pattern, static_cast<int>(date.year), date.month, date.day, hour,
                      minute, second);
    else
        std::snprintf(buffer.data(), buffer.size(), pattern, static_cast<int>(date.year), date.month, date.day, hour,
                      minute);
    return buffer.data();
}

}  // namespace

std::optional<std::int64_t> parse_http_date(std::string_view text)
{
    static constexpr std::array<std::string_view, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (text.size() != 29 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    unsigned month = 0;
    for (unsigned i = 0; i < months.size(); ++i) {
        if (text.substr(8, 3) == months[i])
            month = i + 1;
    }
    const auto day = digits(text, 5, 2);
    const auto year = digits(text, 12, 4);
    const auto hour = digits(text, 17, 2);
    const auto minute = digits(text, 20, 2);
    const auto second = digits(text, 23, 2);
    if (month == 0 || !day || !year || !hour || !minute || !second)
        return std::nullopt;
    // A leap second is read as the first second of the next minute.
    return seconds_of({*year, month, *day, *hour, *minute, *second}, 60);
}

std::optional<std::int64_t> parse_iso_time(std::string_view text)
{
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    const auto year = digits(text, 0, 4);
    const auto month = digits(text, 5, 2);
    const auto day = digits(text, 8, 2);
    const auto hour = digits(text, 11, 2);
    const auto minute = digits(text, 14, 2);
    const auto second = digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    return seconds_of({*year, *month, *day, *hour, *minute, *second}, 59);
}

std::string iso_time(std::int64_t seconds)
{
    return format_time(seconds, "%04d-%02u-%02uT%02d:%02d:%02dZ", true);
}

std::string format_utc_minutes(std::int64_t seconds)
{
    return format_time(seconds, "%04d-%02u-%02u %02d:%02d UTC", false);
}

}  // namespace zephrakon::service
