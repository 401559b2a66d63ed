/*
 * Feeds returned NoticeState values into later calls to pin what keeps a notice up: a pointer over
 * it, an error or an action text each make the timer's end change nothing.
 */
#include "window/shell/notices.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(Notices, NewTextsAndEvents)
{
    NoticeState none;
    auto info = notice_with_text(none, "Saved.", false);
    EXPECT_TRUE(notice_is_plain(info));
    // With an empty text the error flag is ignored too, so the notice comes back unchanged.
    EXPECT_EQ(notice_with_text(info, "", true), info);

    auto held = notice_step(info, NoticeEvent::pointer_entered);
    EXPECT_EQ(held.hold, 1);
    EXPECT_FALSE(notice_is_plain(held));
    EXPECT_EQ(notice_step(held, NoticeEvent::timer_ran_out), held);
    // The hold outlives a change of text, as the pointer hasn't left yet.
    EXPECT_EQ(notice_with_text(held, "Couldn't change shop: refused", true).hold, 1);
    auto left = notice_step(held, NoticeEvent::pointer_left);
    EXPECT_EQ(notice_step(left, NoticeEvent::timer_ran_out), NoticeState{});
    EXPECT_EQ(notice_step(none, NoticeEvent::pointer_entered).hold, 0);

    auto error = notice_with_text(none, "Couldn't change shop: refused", true);
    EXPECT_EQ(notice_step(error, NoticeEvent::timer_ran_out), error);
    EXPECT_EQ(notice_step(error, NoticeEvent::closed), NoticeState{});
    NoticeState with_action = info;
    with_action.action_text = "Show";
    EXPECT_EQ(notice_step(with_action, NoticeEvent::timer_ran_out), with_action);
}

}  // namespace
}  // namespace zephrakon::window
