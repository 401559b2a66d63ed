/*
 * Checks that the count admits connections up to a limit given at each call, and that a wait for
 * zero open ones ends by deadline or by the last leave.
 */
#include "service/host/connection_count.h"

#include <thread>

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

TEST(ConnectionCount, LimitAndWaitForNone)
{
    ConnectionCount count;
    EXPECT_TRUE(count.try_enter(2));
    EXPECT_TRUE(count.try_enter(2));
    EXPECT_FALSE(count.try_enter(2));
    EXPECT_EQ(count.open(), 2);
    // The deadline has already passed, so with two open this answers false at once.
    EXPECT_FALSE(count.wait_for_none(std::chrono::steady_clock::now()));
    count.leave();
    EXPECT_TRUE(count.try_enter(2));
    // Two leaves match the two open connections; they come from another thread while this one may
    // be waiting.
    std::thread leaver([&] {
        count.leave();
        count.leave();
    });
    EXPECT_TRUE(count.wait_for_none(std::chrono::steady_clock::now() + std::chrono::seconds(30)));
    leaver.join();
    EXPECT_EQ(count.open(), 0);
}

}  // namespace
}  // namespace zephrakon::service
