/*
 * Checks that a thread that can't be started is reported as an error and its body destroyed, and
 * that a start succeeds once the limit has gone.
 */
#include "core/system/thread_start.h"

#include <memory>

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/thread_limit.h"

namespace zephrakon::core {
namespace {

TEST(StartThread, NoThreadToGiveIsAnErrorAndWhatTheBodyHeldIsLetGo)
{
    auto held = std::make_shared<int>(7);
    std::string error;
    {
        // Lives in its own block so that the limit ends before the last start below.
        test::NoNewThreads limit;
        ASSERT_EQ(limit.failure(), "");
        EXPECT_FALSE(test::kept(start_thread([kept = held] { (void)kept; }), error));
        EXPECT_EQ(error, "can't start a thread (Resource temporarily unavailable)");
        // Cleared so that the next message can't be left over from this one.
        error.clear();
        // The unique_ptr makes this body move-only, so the call must not need a copy of it.
        EXPECT_FALSE(
            test::kept(start_detached_thread([kept = held, moved = std::make_unique<int>(1)] { (void)kept; }), error));
        EXPECT_EQ(error, "can't start a thread (Resource temporarily unavailable)");
    }
    // Both bodies held a copy of the pointer; a count of 1 shows that neither survived its failed
    // start.
    EXPECT_EQ(held.use_count(), 1);

    bool ran = false;
    auto thread = test::kept(start_thread([&] { ran = true; }), error);
    ASSERT_TRUE(thread) << error;
    // Joining comes before reading ran: it makes the thread's write visible here.
    thread->join();
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace zephrakon::core
