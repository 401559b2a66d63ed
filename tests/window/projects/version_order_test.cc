/*
 * Checks the rule that orders version texts, where runs of digits compare as numbers and a missing
 * part counts as zero.
 */
#include "window/projects/version_order.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(ReplyRecords, VersionOrder)
{
    // 8.2 against 8.2.0 is false both ways, so they are equal. 18446744073709551617 is 2^64 + 1:
    // in a 64-bit integer it would wrap to 1 and lose to 2.
    const struct {
        const char* a;
        const char* b;
        bool newer;
    } rows[] = {
        {"8.10", "8.9", true},
        {"8.9", "8.10", false},
        {"8.2", "8.2.0", false},
        {"8.2.0", "8.2", false},
        {"11.4", "10.11", true},
        {"", "0", false},
        {"0", "", false},
        {"8.2rc1", "8.2", true},
        {"1.10", "1.9", true},
        // Runs longer than 64 bits compare by value, leading zeros and all.
        {"18446744073709551617", "2", true},
        {"2", "18446744073709551617", false},
        {"1.18446744073709551617", "1.18446744073709551616", true},
        {"1.018446744073709551616", "1.18446744073709551616", false},
        {"1.007", "1.7", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(version_newer(row.a, row.b), row.newer);
    }
}

}  // namespace
}  // namespace zephrakon::window
