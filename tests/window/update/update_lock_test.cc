/*
 * Takes an update lock for one program name in a temporary folder and checks that it shows as a
 * running update, refuses a second holder, leaves another name free and ends with the scope that
 * holds it.
 */
#include "window/update/update_lock.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

TEST(UpdateLock, ARunningUpdateIsSeenAndHoldsOffASecondOne)
{
    test::TempFolder temp;
    EXPECT_FALSE(update_in_progress(temp.path(), "zephrakond"));
    {
        const auto held = take_updating_lock(temp.path(), "zephrakond");
        ASSERT_TRUE(held);
        EXPECT_TRUE(update_in_progress(temp.path(), "zephrakond"));
        EXPECT_FALSE(update_in_progress(temp.path(), "zephrakond-other"));
        EXPECT_FALSE(take_updating_lock(temp.path(), "zephrakond"));
    }
    EXPECT_FALSE(update_in_progress(temp.path(), "zephrakond"));
}

}  // namespace
}  // namespace zephrakon::window
