// The list's pending marks, its rows' badges and the connection banner, from snapshots alone.
#include "window/main/list_state.h"

#include <gtest/gtest.h>

#include "window/projects/project_info.h"
#include "window/worker/snapshot.h"

namespace zephrakon::window {
namespace {

using window::ProjectInfo;
using window::ProjectState;

// A click sets a mark that hides the snapshot's state, and the mark counts the requests still
// waiting. The snapshot's state shows again after the last of their replies.
TEST(ListMarks, SwitchShowsThePendingValueUntilEveryReplyIsIn)
{
    ProjectInfo project;
    project.name = "shop";
    ListMarks marks;
    EXPECT_FALSE(marks.shown_on_state(project));
    // toggle returns the value to request. It flips what the switch shows, not what the project
    // says, so the second click below asks for off although the project is still off.
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(1, MarkKind::on, "shop");
    EXPECT_FALSE(marks.toggle(project));
    marks.sent(2, MarkKind::on, "shop");
    EXPECT_FALSE(marks.shown_on_state(project));
    marks.apply_done({1});
    // The reply to the first click must not make the switch jump to on while the second request,
    // for off, is still waiting.
    project.on = true;  // the first reply's state
    EXPECT_FALSE(marks.shown_on_state(project));
    // Another project's request, and one nobody waits for, end nothing.
    marks.sent(3, MarkKind::on, "other");
    // Request 3 belongs to another project and 9 was never sent, so request 2 still holds the
    // mark.
    marks.apply_done({3, 9});
    EXPECT_FALSE(marks.shown_on_state(project));
    marks.apply_done({2});
    // The project still says on from the first reply, so seeing on here proves that the pending
    // off is gone.
    EXPECT_TRUE(marks.shown_on_state(project));
    EXPECT_TRUE(marks.start_download("shop"));
    // A second click while the download is marked returns false, which tells the caller not to
    // send another request.
    EXPECT_FALSE(marks.start_download("shop"));
    marks.sent(4, MarkKind::download, "shop");
    marks.apply_done({4});
    EXPECT_FALSE(marks.downloading("shop"));
}

// Keep-running has a mark of its own, apart from the switch's, though both belong to the same
// project name.
TEST(ListMarks, KeepRunningFollowsTheLastClickUntilItsRepliesAreIn)
{
    ProjectInfo project;
    project.name = "shop";
    project.keep_running = true;
    ListMarks marks;
    EXPECT_TRUE(marks.shown_keep_running(project));
    EXPECT_FALSE(marks.toggle_keep_running(project));
    marks.sent(1, MarkKind::keep_running, "shop");
    EXPECT_TRUE(marks.toggle_keep_running(project));
    marks.sent(2, MarkKind::keep_running, "shop");
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(3, MarkKind::on, "shop");
    // A switch reply doesn't end the keep-running mark, nor does the first of two replies.
    marks.apply_done({3, 1});
    // Differs from the pending value on purpose: true can now come from the mark alone, and false
    // after reply 2 from the project alone.
    project.keep_running = false;
    EXPECT_TRUE(marks.shown_keep_running(project));
    marks.apply_done({2});
    EXPECT_FALSE(marks.shown_keep_running(project));
}

// A rename while switch and keep-running requests wait: the marks show under the new name, and
// the replies to the requests sent under the old one end them.
TEST(ListMarks, MarksFollowARenameUntilTheirRepliesAreIn)
{
    // The switch has one request waiting and keep-running has three, whose last click asked for
    // true. Different counts show that the rename carries over the waiting requests as well as the
    // values.
    ProjectInfo project;
    project.name = "shop";
    ListMarks marks;
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(1, MarkKind::on, "shop");
    EXPECT_TRUE(marks.toggle_keep_running(project));
    marks.sent(2, MarkKind::keep_running, "shop");
    EXPECT_FALSE(marks.toggle_keep_running(project));
    marks.sent(3, MarkKind::keep_running, "shop");
    EXPECT_TRUE(marks.toggle_keep_running(project));
    marks.sent(4, MarkKind::keep_running, "shop");
    marks.rename("shop", "outlet");
    ProjectInfo renamed;
    renamed.name = "outlet";
    EXPECT_TRUE(marks.shown_on_state(renamed));
    EXPECT_TRUE(marks.shown_keep_running(renamed));
    // The old name keeps nothing: its mark is gone and the project's own off state shows.
    EXPECT_FALSE(marks.switch_pending("shop"));
    EXPECT_FALSE(marks.shown_on_state(project));
    // Ends the switch's single request but just the first of three for keep-running, so that mark
    // stays until 3 and 4 are in.
    marks.apply_done({1, 2});
    EXPECT_FALSE(marks.switch_pending("outlet"));
    EXPECT_TRUE(marks.shown_keep_running(renamed));
    marks.apply_done({3, 4});
    EXPECT_FALSE(marks.shown_keep_running(renamed));
    // A new project under the old name starts with no marks, and a request sent under the new
    // name before the rename's replies came keeps its mark until its own reply.
    EXPECT_TRUE(marks.toggle(project));
    marks.sent(5, MarkKind::on, "shop");
    EXPECT_TRUE(marks.toggle(renamed));
    marks.sent(6, MarkKind::on, "outlet");
    // Request 5 was sent for the new "shop" after the rename, so it must end that project's mark
    // and not be carried over to "outlet".
    marks.apply_done({5});
    EXPECT_FALSE(marks.switch_pending("shop"));
    EXPECT_TRUE(marks.switch_pending("outlet"));
    marks.apply_done({6});
    EXPECT_FALSE(marks.switch_pending("outlet"));
}

// The badge takes its text from several places: what is missing, what is installed, the pending
// download mark and the progress text in the snapshot. The steps below add them one after another.
TEST(ListMarks, Badges)
{
    window::Snapshot snapshot;
    snapshot.state = window::ConnectionState::connected;
    snapshot.installed_runtimes_loaded = true;
    ProjectInfo project;
    project.name = "shop";
    project.state = ProjectState::needs_download;
    project.missing = {"php 8.3"};
    ListMarks marks;
    auto english = window::UiLanguage::english;
    // One runtime is listed as missing, yet two are counted, because no nginx is installed either.
    // Once it is, one remains and the badge names it.
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Download 2 runtimes");
    EXPECT_EQ(project_badge(snapshot, marks, project, english).kind, BadgeKind::download);
    snapshot.installed_runtimes = {{"nginx", {"1.22"}}};
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Download PHP 8.3");
    ASSERT_TRUE(marks.start_download("shop"));
    // The mark alone changes the text right after the click, before a snapshot brings any
    // progress. The progress text then replaces it.
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Installing PHP 8.3…");
    snapshot.download_texts["shop"] = "Downloading PHP 8.3… 40%";
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Downloading PHP 8.3… 40%");
    EXPECT_EQ(project_badge(snapshot, marks, project, english).kind, BadgeKind::progress);
    snapshot.state = window::ConnectionState::not_answering;
    // The new name has neither a download mark nor a progress text, so the badge shows the state
    // alone and, without a connection, offers no download.
    project.name = "other";
    EXPECT_EQ(project_badge(snapshot, marks, project, english).text, "Needs download");
}

// The snapshot's message is used in two ways: after a failed start it follows a fixed sentence,
// and while connected it is the whole banner. Connected with no message gives an empty Banner.
TEST(ConnectionBanner, ByState)
{
    using window::ConnectionState;
    const struct {
        ConnectionState state;
        const char* message;
        Banner banner;
    } cases[] = {
        {ConnectionState::connecting, "", {"Connecting to Zephrakon…", false, false}},
        {ConnectionState::starting, "", {"Starting Zephrakon…", false, false}},
        {ConnectionState::not_running, "", {"Zephrakon isn't running. Click here to start it.", true, true}},
        {ConnectionState::start_failed, "no zephrakond", {"Zephrakon didn't start: no zephrakond", true, true}},
        {ConnectionState::not_answering, "", {"Zephrakon stopped answering. Trying again…", false, false}},
        {ConnectionState::stopping, "", {"Stopping Zephrakon…", false, false}},
        {ConnectionState::connected, "", {}},
        {ConnectionState::connected, "the registry can't be read", {"the registry can't be read", true, false}},
    };
    for (const auto& row : cases) {
        // Prints the state as a number, so the two connected cases share a trace; the message
        // tells them apart.
        SCOPED_TRACE(static_cast<int>(row.state));
        window::Snapshot snapshot;
        snapshot.state = row.state;
        snapshot.message = row.message;
        EXPECT_EQ(connection_banner(snapshot, window::UiLanguage::english), row.banner);
    }
    window::Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.message = "x";
    // The message isn't translated, so in Arabic it is wrapped in left-to-right embedding marks,
    // which keep its word order and punctuation in place inside right-to-left text.
    EXPECT_EQ(connection_banner(snapshot, window::UiLanguage::arabic).text, "\u202Ax\u202C");
}

}  // namespace
}  // namespace zephrakon::window
