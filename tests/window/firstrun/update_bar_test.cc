// The update bar's layout, buttons and keys against a stand-in window.
#include "window/firstrun/update_bar.h"

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"

namespace zephrakon::window {
namespace {

// Writes down what the bar asks of the window as text in one list, so a test checks the order of
// the calls along with the calls themselves.
class FakeBarHost final : public UpdateBarHost {
public:
    // What the bar is told when it asks whether there is still a download to cancel; a test can
    // set it apart from the status the bar last took.
    bool downloading = true;
    std::vector<std::string> calls;
    bool downloading_and_connected() const override { return downloading; }
    void cancel_update() override { calls.push_back("cancel"); }
    void update_now() override { calls.push_back("now"); }
    void open_notes(const std::string& address) override { calls.push_back("open " + address); }
    void show_notice(const std::string& text, bool) override { calls.push_back("notice " + text); }
    void focus_after_bar(bool tab) override { calls.push_back(tab ? "after tab" : "after escape"); }
    void focus_before_bar() override { calls.push_back("before"); }
    // Left out of the list, because the tests compare the whole list and repaints would get in
    // between.
    void repaint() override { }
};

// Half of one megabyte is done, so the same status serves both the ready and the downloading bar.
client::UpdateStatus offered(client::UpdateState state, const char* notes = "https://zephrakon.test/notes")
{
    client::UpdateStatus status;
    status.state = state;
    status.version = "2.0.0";
    status.size = 1048576;
    status.done = 524288;
    status.notes_url = notes;
    status.file = "/tmp/zephrakon-2.0.0.zpk";
    return status;
}

class UpdateBarTest : public ::testing::Test {
protected:
    // The status goes in before the layout, since its mode and notes address decide which buttons
    // get a place. The day is fixed, so a test that needs the next day calls take_status itself.
    void show(const client::UpdateStatus& status, std::int32_t width = 1100)
    {
        announced_ = bar_.take_status(status, false, 0, "2026-12-27", UiLanguage::english);
        bar_.lay_out(width, 96, fonts_, measure_, UiLanguage::english);
    }

    FakeBarHost host_;
    // Declared after host_, because members are built in that order and the bar takes the host
    // when it is made.
    UpdateBar bar_{host_};
    UiFonts fonts_;
    test::FakeTextMeasure measure_;
    std::optional<std::string> announced_;
};

TEST_F(UpdateBarTest, ReadyOffersLaterAndUpdateNowAndIsAnnouncedOnce)
{
    show(offered(client::UpdateState::ready));
    EXPECT_EQ(announced_, "Zephrakon 2.0.0 is ready");
    EXPECT_EQ(bar_.buttons(), (std::vector<UpdateButton>{UpdateButton::notes, UpdateButton::later, UpdateButton::now}));
    const UpdateBarLayout& layout = bar_.layout();
    // In a window 1100 wide the bar keeps 20 free on either side; Update now ends 16 inside its
    // right edge, and Later ends 8 before Update now.
    EXPECT_EQ(layout.bar, (Rect{20, 56, 1080, 132}));
    EXPECT_EQ(layout.now.right, 1064);
    EXPECT_EQ(layout.later.right, layout.now.left - 8);
    EXPECT_EQ(bar_.hit(layout.now.left, layout.now.top), UpdateButton::now);
    // The right edge no longer belongs to the button, only the points before it.
    EXPECT_EQ(bar_.hit(layout.now.right, layout.now.top), UpdateButton::none);
    show(offered(client::UpdateState::ready));
    // The same status again changes the layout but isn't announced a second time.
    EXPECT_FALSE(announced_);
    bar_.press(UpdateButton::notes, "2026-12-27", UiLanguage::english);
    bar_.press(UpdateButton::now, "2026-12-27", UiLanguage::english);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"open https://zephrakon.test/notes", "now"}));
    bar_.press(UpdateButton::later, "2026-12-27", UiLanguage::english);
    EXPECT_EQ(bar_.mode(), UpdateBarMode::hidden);
    // Later holds against a status that arrives again on the same day, and only the next day
    // brings the bar back.
    show(offered(client::UpdateState::ready));
    EXPECT_EQ(bar_.mode(), UpdateBarMode::hidden);
    announced_ = bar_.take_status(offered(client::UpdateState::ready), false, 0, "2026-12-28", UiLanguage::english);
    EXPECT_EQ(bar_.mode(), UpdateBarMode::ready);
}

TEST_F(UpdateBarTest, CancelStopsTheDownloadOnlyWhileItRuns)
{
    show(offered(client::UpdateState::downloading));
    EXPECT_EQ(bar_.buttons(), (std::vector<UpdateButton>{UpdateButton::notes, UpdateButton::cancel}));
    EXPECT_FALSE(bar_.layout().track.empty());
    // The download can end between the bar's last status and the press. The bar asks the host
    // first, and then neither cancels nor shows a notice.
    host_.downloading = false;
    bar_.press(UpdateButton::cancel, "2026-12-27", UiLanguage::english);
    EXPECT_TRUE(host_.calls.empty());
    host_.downloading = true;
    bar_.press(UpdateButton::cancel, "2026-12-27", UiLanguage::english);
    // The update is cancelled before the notice says so, and the bar hides at once without waiting
    // for a new status.
    EXPECT_EQ(host_.calls,
              (std::vector<std::string>{"cancel",
                                        "notice The download stopped. Zephrakon tries again at its next daily "
                                        "check, or when you press Check now in Settings."}));
    EXPECT_EQ(bar_.mode(), UpdateBarMode::hidden);
}

TEST_F(UpdateBarTest, NarrowBarsAndMissingNotesLeaveOutWhatsNew)
{
    show(offered(client::UpdateState::ready, ""));
    EXPECT_TRUE(bar_.layout().notes.empty());
    // This one has a notes address but too little width: What's new gives way and Later stays.
    show(offered(client::UpdateState::ready), 420);
    EXPECT_TRUE(bar_.layout().notes.empty());
    EXPECT_FALSE(bar_.layout().later.empty());
}

TEST_F(UpdateBarTest, KeysMoveAlongTheButtonsAndLeaveTheBar)
{
    show(offered(client::UpdateState::ready));
    // With false the focus enters at the first button, so one step back from there leaves the bar.
    ASSERT_TRUE(bar_.focus(false));
    EXPECT_EQ(bar_.focused(), UpdateButton::notes);
    EXPECT_TRUE(bar_.key(UpdateBarKey::right, false, "2026-12-27", UiLanguage::english));
    EXPECT_EQ(bar_.focused(), UpdateButton::later);
    // Right to left, the arrow that points at the previous button is Right.
    EXPECT_TRUE(bar_.key(UpdateBarKey::right, true, "2026-12-27", UiLanguage::english));
    EXPECT_EQ(bar_.focused(), UpdateButton::notes);
    EXPECT_TRUE(bar_.key(UpdateBarKey::back_tab, false, "2026-12-27", UiLanguage::english));
    EXPECT_EQ(bar_.focused(), UpdateButton::none);
    // After entering with true, a single Tab leaves the bar at its end. The host is told whether
    // Tab or Escape did it.
    ASSERT_TRUE(bar_.focus(true));
    EXPECT_TRUE(bar_.key(UpdateBarKey::tab, false, "2026-12-27", UiLanguage::english));
    EXPECT_EQ(bar_.focused(), UpdateButton::none);
    ASSERT_TRUE(bar_.focus(true));
    EXPECT_TRUE(bar_.key(UpdateBarKey::escape, false, "2026-12-27", UiLanguage::english));
    EXPECT_EQ(bar_.focused(), UpdateButton::none);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"before", "after tab", "after escape"}));
    // The result tells whether the bar used the key; this one it leaves to others.
    EXPECT_FALSE(bar_.key(UpdateBarKey::other, false, "2026-12-27", UiLanguage::english));
}

}  // namespace
}  // namespace zephrakon::window
