// The program's place in the desktop session, against a session manager on a bus of the test's
// own: it registers, answers the manager's question and the end itself, hears a cancelled end
// and a stop, ignores the same signals from anyone else, and leaves when it goes.
#include "platform/session/session_client.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_session_manager.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::platform {
namespace {

using test::FakeSessionManager;

// Runs the test thread's GLib loop until `done`; false when it doesn't come within 10 s.
bool run_until(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        g_main_context_iteration(nullptr, FALSE);
    }
    return true;
}

class SessionClientTest : public ::testing::Test {
protected:
    // A client of `manager`'s bus whose news go to `news_`.
    std::unique_ptr<SessionClient> join(FakeSessionManager& manager)
    {
        environment_.set("DBUS_SESSION_BUS_ADDRESS", manager.address());
        return SessionClient::join("zephrakon", [this](SessionNews news) { news_.push_back(news); });
    }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::vector<SessionNews> news_;
};

TEST_F(SessionClientTest, RegistersAnswersHearsTheEndAndLeaves)
{
    FakeSessionManager manager(temp_.path());
    ASSERT_TRUE(manager.ready()) << "dbus-daemon didn't give a bus";
    ASSERT_TRUE(run_until([&] { return manager.named(); }));
    environment_.set("DESKTOP_AUTOSTART_ID", "10d6e1c6a5e1f2");
    auto client = join(manager);
    ASSERT_TRUE(run_until([&] { return !client->client_path().empty(); }));
    ASSERT_EQ(manager.registrations().size(), 1u);
    EXPECT_EQ(manager.registrations()[0].app_id, "zephrakon");
    // The autostart id goes to the manager and no further: a program started from here won't claim it.
    EXPECT_EQ(manager.registrations()[0].startup_id, "10d6e1c6a5e1f2");
    EXPECT_EQ(std::getenv("DESKTOP_AUTOSTART_ID"), nullptr);
    const std::string path = client->client_path();
    EXPECT_EQ(path, manager.registrations()[0].path);

    // May the session end? Yes, without a word to the program.
    manager.send("QueryEndSession", 0);
    ASSERT_TRUE(run_until([&] { return manager.answers().size() == 1; }));
    EXPECT_TRUE(manager.answers()[0].ok);
    EXPECT_EQ(manager.answers()[0].path, path);
    EXPECT_TRUE(news_.empty());

    // A log-out that was called off.
    manager.send("CancelEndSession");
    ASSERT_TRUE(run_until([&] { return news_.size() == 1; }));
    EXPECT_EQ(news_[0], SessionNews::cancelled);

    // The end: the program hears it and answers.
    manager.send("EndSession", 0);
    ASSERT_TRUE(run_until([&] { return manager.answers().size() == 2; }));
    ASSERT_EQ(news_.size(), 2u);
    EXPECT_EQ(news_[1], SessionNews::ending);
    EXPECT_TRUE(manager.answers()[1].ok);

    // Stop asks the program to go; it needs no answer.
    manager.send("Stop");
    ASSERT_TRUE(run_until([&] { return news_.size() == 3; }));
    EXPECT_EQ(news_[2], SessionNews::ending);
    EXPECT_EQ(manager.answers().size(), 2u);

    client.reset();
    ASSERT_TRUE(run_until([&] { return !manager.unregistered().empty(); }));
    EXPECT_EQ(manager.unregistered(), std::vector<std::string>{path});
}

TEST_F(SessionClientTest, OnlyTheSessionManagerEndsTheSession)
{
    FakeSessionManager manager(temp_.path());
    ASSERT_TRUE(manager.ready()) << "dbus-daemon didn't give a bus";
    ASSERT_TRUE(run_until([&] { return manager.named(); }));
    auto client = join(manager);
    ASSERT_TRUE(run_until([&] { return !client->client_path().empty(); }));
    // Another program of the session sends the manager's signals to the client's object.
    manager.send_as_stranger("Stop");
    manager.send_as_stranger("EndSession", 0);
    manager.send_as_stranger("QueryEndSession", 0);
    // The manager's own question, sent after them, is answered: by then the others were heard.
    manager.send("QueryEndSession", 0);
    ASSERT_TRUE(run_until([&] { return !manager.answers().empty(); }));
    EXPECT_EQ(manager.answers().size(), 1u);
    EXPECT_TRUE(news_.empty());
}

TEST_F(SessionClientTest, WithoutASessionManagerNothingHappens)
{
    // A session bus where no manager runs, as under a plain window manager.
    FakeSessionManager bus(temp_.path(), false);
    ASSERT_TRUE(bus.ready()) << "dbus-daemon didn't give a bus";
    auto client = join(bus);
    EXPECT_TRUE(client->client_path().empty());
    // Without any session bus the client doesn't start one.
    environment_.unset("DBUS_SESSION_BUS_ADDRESS");
    auto alone = SessionClient::join("zephrakon", [this](SessionNews news) { news_.push_back(news); });
    EXPECT_TRUE(alone->client_path().empty());
    client.reset();
    alone.reset();
    EXPECT_TRUE(news_.empty());
}

}  // namespace
}  // namespace zephrakon::platform
