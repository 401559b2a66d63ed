/*
 * Checks that a request log reply becomes display rows, with times and durations as text. The
 * clock conversion is passed in, so the result doesn't hang on the machine's time zone.
 */
#include "window/projects/log_entry.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(ReplyRecords, RequestLog)
{
    // The status of 1000 and the entry without ms are dropped, leaving three of five.
    json result = {{"entries",
                    {{{"t", 0}, {"method", "GET"}, {"uri", "/"}, {"status", 200}, {"ms", 999}},
                     {{"t", 3723000}, {"method", "DELETE"}, {"uri", "/x"}, {"status", 500}, {"ms", 1949}},
                     {{"t", 0}, {"status", 1000}, {"ms", 1}},
                     {{"t", 0}, {"status", 200}},
                     {{"t", 0}, {"status", 200}, {"ms", 1950}}}}};
    auto utc = [](std::uint64_t ms) {
        auto s = ms / 1000;
        return LocalTime{static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
    };
    auto entries = read_request_log(result, utc);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (LogEntry{"00:00:00", "GET", "/", 200, "999 ms"}));
    // 3723000 ms is 3723 s, or 1 h 2 min 3 s. 1949 ms rounds to 1.9 s, while 1950 rounds up to
    // 2.0.
    EXPECT_EQ(entries[1], (LogEntry{"01:02:03", "DELETE", "/x", 500, "1.9 s"}));
    EXPECT_EQ(entries[2].duration, "2.0 s");
    EXPECT_EQ(two_digits(7), "07");
    EXPECT_EQ(two_digits(123), "99");
}

}  // namespace
}  // namespace zephrakon::window
