#include "service/host/memory_figure.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

using std::chrono::seconds;

TEST(MemoryFigure, ReadsAtMostOncePerInterval)
{
    int readings = 0;
    MemoryFigure memory([&]() -> std::optional<std::uint64_t> { return 1000 * ++readings; }, seconds(5));
    const auto start = std::chrono::steady_clock::time_point{} + seconds(100);
    struct Row {
        const char* name;
        std::chrono::steady_clock::duration after_start;
        std::uint64_t expected;
    };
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
