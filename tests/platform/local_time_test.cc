// A UTC time text read into the local time zone.
#include "platform/clock/local_time.h"

#include <time.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"

namespace zephrakon::platform {
namespace {

TEST(LocalTime, AUtcTextComesInTheLocalZoneAndOtherTextsNot)
{
    test::EnvironmentGuard environment;
    environment.set("TZ", "XYZ-3");  // three hours east of UTC, no summer time
    ::tzset();
    auto local = local_time_of_utc("2026-12-31T22:05:09Z");
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->year, 2027);
    EXPECT_EQ(local->month, 1);
    EXPECT_EQ(local->day, 1);
    EXPECT_EQ(local->hour, 1);
    EXPECT_EQ(local->minute, 5);
    for (const char* text : {"", "2026-12-31T22:05:09", "2026-12-31 22:05:09Z", "2026-13-01T00:00:00Z",
                             "2026-12-31T22:05:09+00:00", "2026-1a-31T22:05:09Z", "12026-12-31T22:05:09Z"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(local_time_of_utc(text).has_value());
    }
    environment.set("TZ", "UTC0");
    ::tzset();
}

}  // namespace
}  // namespace zephrakon::platform
