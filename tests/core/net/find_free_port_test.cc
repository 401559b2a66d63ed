/*
 * Checks the upward search for a free port with a recording callback, so the ports asked about
 * show which were skipped and where the search stopped.
 */
#include "core/net/find_free_port.h"

#include <vector>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(FindFreePort, SkipsReservedPortsWithoutAskingTheCheck)
{
    std::vector<std::uint16_t> asked;
    auto check = [&](std::uint16_t port) {
        asked.push_back(port);
        return port == 9102;
    };
    EXPECT_EQ(find_free_port(9100, {9100, 9101}, check, 100), 9102);
    EXPECT_EQ(asked, std::vector<std::uint16_t>({9102}));
}

TEST(FindFreePort, StopsAtTheCountAndAtTheLastPort)
{
    std::vector<std::uint16_t> asked;
    auto never = [&](std::uint16_t port) {
        asked.push_back(port);
        return false;
    };
    // From 65500 there are 36 ports up to 65535, and the search ends there without wrapping to 0.
    // From 3306 the count of 100 ends it at 3405.
    EXPECT_EQ(find_free_port(65500, {}, never, 100), std::nullopt);
    ASSERT_EQ(asked.size(), 36u);
    EXPECT_EQ(asked.back(), 65535);

    asked.clear();
    EXPECT_EQ(find_free_port(3306, {}, never, 100), std::nullopt);
    ASSERT_EQ(asked.size(), 100u);
    EXPECT_EQ(asked.back(), 3405);
}

}  // namespace
}  // namespace zephrakon::core
