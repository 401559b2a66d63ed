/*
 * Pins down the texts for byte counts and durations, mostly at the values where the unit changes.
 */
#include "cli/text_formats.h"

#include <gtest/gtest.h>

namespace zephrakon::cli {
namespace {

TEST(FormatByteSize, Units)
{
    struct Row {
        std::uint64_t bytes;
        const char* expected;
    };
    // 1048575 / 1024 is 1023.999, which rounds to 1024.0 but stays in KB; 5 GiB stays in MB.
    const Row rows[] = {
        {0, "0.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {5ull * 1024 * 1024 * 1024, "5120.0 MB"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bytes);
        EXPECT_EQ(format_byte_size(row.bytes), row.expected);
    }
}

TEST(FormatDuration, TwoLargestUnits)
{
    struct Row {
        std::int64_t seconds;
        const char* expected;
    };
    // 90061 is 86400 + 3600 + 61: one day, one hour, and the last 61 seconds are dropped.
    const Row rows[] = {
        {-5, "-5s"},     {0, "0s"},          {59, "59s"},      {60, "1m 0s"},    {3599, "59m 59s"},
        {3600, "1h 0m"}, {86399, "23h 59m"}, {86400, "1d 0h"}, {90061, "1d 1h"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.seconds);
        EXPECT_EQ(format_duration(row.seconds), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::cli
