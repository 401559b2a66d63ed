/*
 * Checks the conversions between seconds since 1970 and UTC text with tables of accepted and
 * refused forms. The two parsers are strict about shape and calendar, but differ on second 60: the
 * HTTP form takes it, the ISO form doesn't.
 */
#include "service/runtimes/utc_time.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

struct ParseRow {
    const char* name;
    const char* text;
    // nullopt means refused. It can't be swapped for a marker such as -1, which is a valid time:
    // 1969-12-31T23:59:59Z.
    std::optional<std::int64_t> expected;
};

TEST(UtcTime, ParsesOnlyTheFixedHttpDateForm)
{
    // 23:59:60 on 31 December 2016 gives 1483228800, the same as midnight on 1 January 2017. 1900
    // has no 29 February because it divides by 100 but not by 400. The year +994 keeps the text at
    // its full length, so only a check for digits turns it down.
    const ParseRow rows[] = {
        {"rfc 7231 example", "Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"weekday not checked", "Xyz, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"leap day", "Thu, 29 Feb 2024 00:00:00 GMT", 1709164800},
        {"leap second is the next minute", "Sat, 31 Dec 2016 23:59:60 GMT", 1483228800},
        {"rfc 850 form", "Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
        {"lower-case month", "Sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        {"30 February", "Mon, 30 Feb 2026 08:49:37 GMT", std::nullopt},
        {"29 February outside a leap year", "Sun, 29 Feb 2026 08:49:37 GMT", std::nullopt},
        {"29 February 1900", "Thu, 29 Feb 1900 00:00:00 GMT", std::nullopt},
        {"hour 24", "Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"second 61", "Sun, 06 Nov 1994 08:49:61 GMT", std::nullopt},
        {"not GMT", "Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"sign in the year", "Sun, 06 Nov +994 08:49:37 GMT", std::nullopt},
        {"one character short", "Sun, 06 Nov 1994 08:49:37 GM", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_http_date(row.text), row.expected);
    }
}

TEST(UtcTime, ParsesOnlyTheFixedIsoForm)
{
    // The row without Z has the right length of 20, so it's refused for its last character alone.
    const ParseRow rows[] = {
        {"the same second as the http date", "1994-11-06T08:49:37Z", 784111777},
        {"epoch", "1970-01-01T00:00:00Z", 0},
        {"before 1970", "1969-12-31T23:59:59Z", -1},
        {"leap day 2000", "2000-02-29T12:00:00Z", 951825600},
        {"second 60", "2016-12-31T23:59:60Z", std::nullopt},
        {"month 13", "2026-13-01T00:00:00Z", std::nullopt},
        {"day 0", "2026-01-00T00:00:00Z", std::nullopt},
        {"31 April", "2026-04-31T00:00:00Z", std::nullopt},
        {"no Z", "2026-04-01T00:00:00+", std::nullopt},
        {"fraction", "2026-04-01T00:00:00.5Z", std::nullopt},
        {"space for T", "2026-04-01 00:00:00Z", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parse_iso_time(row.text), row.expected);
    }
}

TEST(UtcTime, FormatsBothForms)
{
    EXPECT_EQ(iso_time(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(iso_time(784111777), "1994-11-06T08:49:37Z");
    EXPECT_EQ(iso_time(1709164800), "2024-02-29T00:00:00Z");
    EXPECT_EQ(format_utc_minutes(0), "1970-01-01 00:00 UTC");
    EXPECT_EQ(format_utc_minutes(784111777), "1994-11-06 08:49 UTC");
    // Rounded down, also before 1970.
    EXPECT_EQ(format_utc_minutes(-1), "1969-12-31 23:59 UTC");
    // -60 is exactly one minute before 1970. -61 divided by 60 rounds down to -2 minutes, so
    // 23:58; cutting towards zero would give -1 and 23:59.
    EXPECT_EQ(format_utc_minutes(-60), "1969-12-31 23:59 UTC");
    EXPECT_EQ(format_utc_minutes(-61), "1969-12-31 23:58 UTC");
    // The last second of 2099, beyond what a signed 32-bit number holds.
    EXPECT_EQ(*parse_iso_time(iso_time(4102444799)), 4102444799);
}

}  // namespace
}  // namespace zephrakon::service
