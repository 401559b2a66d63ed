/*
 * Checks the whole percentage for pairs of 64-bit counts: rounded down, capped at 100, and 0 for a
 * total of 0.
 */
#include "core/numbers/progress_percent.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

constexpr std::uint64_t Most = std::numeric_limits<std::uint64_t>::max();

TEST(ProgressPercent, WholePercentOfAnyTwoCounts)
{
    // The largest counts rule out forming done * 100 in 64 bits: Most / 3 times 100 would wrap
    // round. One short of the total must still read 99, not be rounded up to 100.
    const struct {
        const char* name;
        std::uint64_t done;
        std::uint64_t total;
        std::uint64_t percent;
    } rows[] = {
        {"nothing of nothing", 0, 0, 0},
        {"some of nothing", 5, 0, 0},
        {"none yet", 0, 200, 0},
        {"rounded down", 199, 200, 99},
        {"all", 200, 200, 100},
        {"more than all", 300, 200, 100},
        {"half of 2e17 bytes", 100'000'000'000'000'000, 200'000'000'000'000'000, 50},
        {"a third of the largest count", Most / 3, Most, 33},
        {"one short of the largest count", Most - 1, Most, 99},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(progress_percent(row.done, row.total), row.percent);
    }
}

}  // namespace
}  // namespace zephrakon::core
