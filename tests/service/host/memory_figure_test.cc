/*
 * Polls MemoryFigure objects at made-up clock times, since bytes() takes the time as an argument
 * and no test has to sleep. The table tests run their rows in order against one object, so a row
 * builds on the reading and the time its predecessors left and can't be moved or run alone. The
 * remaining tests cover a reader that fails and a default-made object, which must give a real,
 * non-zero figure.
 */
#include "service/host/memory_figure.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

using std::chrono::seconds;

TEST(MemoryFigure, ReadsAtMostOncePerInterval)
{
    // The nth reading returns n * 1000, so an expected value also tells how many readings were
    // made: 3000 means the third.
    int readings = 0;
    MemoryFigure memory([&]() -> std::optional<std::uint64_t> { return 1000 * ++readings; }, seconds(5));
    const auto start = std::chrono::steady_clock::time_point{} + seconds(100);
    struct Row {
        const char* name;
        std::chrono::steady_clock::duration after_start;
        std::uint64_t expected;
    };
    // The reading at 5 starts a new interval, so the poll at 9 finds it only 4 seconds old. The
    // poll at 2 lies before that reading, which counts as a reason to read.
    const Row rows[] = {
        {"first poll reads", seconds(0), 1000},
        {"a poll a second later keeps it", seconds(1), 1000},
        {"just inside the interval keeps it", seconds(4), 1000},
        {"once the interval passed it reads again", seconds(5), 2000},
        {"then keeps that", seconds(9), 2000},
        {"a clock that went back reads again", seconds(2), 3000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(memory.bytes(start + row.after_start), row.expected);
    }
}

// Past the interval the figure is read again only when the sign moved, a sign can't be read, or
// the longest time has passed.
TEST(MemoryFigure, PastTheIntervalReadsAgainOnlyWhenTheSignMoved)
{
    int readings = 0;
    std::optional<std::string> sign;
    MemoryFigure memory([&]() -> std::optional<std::uint64_t> { return 1000 * ++readings; }, seconds(5),
                        [&] { return sign; }, seconds(60));
    const auto start = std::chrono::steady_clock::time_point{} + seconds(100);
    struct Row {
        const char* name;
        std::chrono::steady_clock::duration after_start;
        std::optional<std::string> sign;
        std::uint64_t expected;
    };
    // Ages count from the last reading. The one at 25 took "b", so "c" goes unnoticed at 27 and is
    // seen at 31, 6 seconds on. From 31 to 91 is exactly 60 seconds, which is enough to read
    // despite the same sign.
    const Row rows[] = {
        {"first poll reads", seconds(0), "a", 1000},
        {"inside the interval keeps it", seconds(1), "a", 1000},
        {"past it with the same sign keeps it", seconds(5), "a", 1000},
        {"and again", seconds(20), "a", 1000},
        {"a new sign reads again", seconds(25), "b", 2000},
        {"inside the interval a new sign isn't looked at", seconds(27), "c", 2000},
        {"past it, a sign other than the reading's reads again", seconds(31), "c", 3000},
        {"the same sign keeps that", seconds(40), "c", 3000},
        {"once the longest time passed it reads again", seconds(91), "c", 4000},
        {"a sign that can't be read reads again", seconds(100), std::nullopt, 5000},
        {"a clock that went back reads again", seconds(50), "c", 6000},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Must come before the poll: the sign reader captured this variable by reference.
        sign = row.sign;
        EXPECT_EQ(memory.bytes(start + row.after_start), row.expected);
    }
}

TEST(MemoryFigure, KeepsAFailedReadingForTheIntervalToo)
{
    int readings = 0;
    MemoryFigure memory([&]() -> std::optional<std::uint64_t> {
        ++readings;
        return std::nullopt;
    });
    const auto now = std::chrono::steady_clock::time_point{} + seconds(100);
    EXPECT_EQ(memory.bytes(now), std::nullopt);
    EXPECT_EQ(memory.bytes(now + seconds(1)), std::nullopt);
    // Both polls return nullopt whether or not the failure was kept; only the counter tells them
    // apart.
    EXPECT_EQ(readings, 1);
}

TEST(MemoryFigure, ReadsTheProcessByDefault)
{
    MemoryFigure memory;
    const auto bytes = memory.bytes(std::chrono::steady_clock::now());
    ASSERT_TRUE(bytes.has_value());
    EXPECT_GT(*bytes, 0u);
}

}  // namespace
}  // namespace zephrakon::service
