// The end of the desktop session with a real session manager's protocol: a manager on a bus of
// the test's own (org.gnome.SessionManager's client protocol), the window made by the program's
// own start-up. The window registers, lets the session end when asked, and at its end saves
// what it keeps in window.json, answers, stops the service and goes.
#include <atomic>

#include <gtest/gtest.h>

#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/fake_session_manager.h"
#include "tests/support/temp_folder.h"
#include "window/main/main_window.h"
#include "window/main/window_start.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

class SessionEndTest : public test::DisplayTest {
protected:
    // A session manager on a bus of the test's own, with its name on the bus.
    void start_manager()
    {
        manager_ = std::make_unique<test::FakeSessionManager>(temp_.path());
        ASSERT_TRUE(manager_->ready()) << "dbus-daemon didn't give a bus";
        ASSERT_TRUE(run_until([&] { return manager_->named(); }));
    }

    // The window as the program opens it, over a stand-in service without projects that ends
    // when asked to quit, with the manager's bus as the session bus.
    std::unique_ptr<MainWindow> open_window(const char* tag)
    {
        fake_ = std::make_unique<test::FakeService>(tag, [this](const json& request) {
            const std::string method = request.value("method", "");
            if (method == "projects.list")
                return test::result_reply_for(request, {{"projects", json::array()}});
            if (method == "quit") {
                quits_ += 1;
                fake_->close_channel_after_reply();
            }
            return test::result_reply_for(request, json::object());
        });
        environment_.set("ZEPHRAKON_INSTANCE", fake_->instance_value());
        environment_.set("XDG_RUNTIME_DIR", temp_.path().string());
        environment_.set("DBUS_SESSION_BUS_ADDRESS", manager_->address());
        claim_ = window::claim_window_instance(data());
        EXPECT_EQ(claim_->outcome, window::WindowClaim::Outcome::ours);
        auto opened = window::open_main_window(*claim_, {UiLanguage::english, WindowSettings{}, data(), true, {}});
        EXPECT_TRUE(opened) << opened.error();
        return opened ? std::move(*opened) : nullptr;
    }

    [[nodiscard]] std::filesystem::path data() const { return temp_.path() / "data"; }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::unique_ptr<test::FakeSessionManager> manager_;
    std::unique_ptr<test::FakeService> fake_;   // outlives the window of each test
    std::optional<window::WindowClaim> claim_;  // likewise: the window's lock
    std::atomic<int> quits_ = 0;
};

TEST_F(SessionEndTest, AtTheSessionsEndTheWindowSavesAnswersAndQuits)
{
    ASSERT_NO_FATAL_FAILURE(start_manager());
    auto& manager = *manager_;
    auto main = open_window("sessionend");
    ASSERT_NE(main, nullptr);
    // A new user: the first-run page shows, and its end is what window.json keeps.
    ASSERT_TRUE(run_until([&] { return manager.registrations().size() == 1 && main->first_run().page().open(); }));
    EXPECT_EQ(manager.registrations()[0].app_id, "zephrakon");
    EXPECT_FALSE(read_window_prefs(data()).first_run_done);

    // May the session end? Yes; the window stays as it is until it does.
    manager.send("QueryEndSession", 0);
    ASSERT_TRUE(run_until([&] { return manager.answers().size() == 1; }));
    EXPECT_TRUE(manager.answers()[0].ok);
    EXPECT_TRUE(main->first_run().page().open());
    EXPECT_FALSE(read_window_prefs(data()).first_run_done);
    EXPECT_EQ(quits_.load(), 0);

    manager.send("EndSession", 0);
    ASSERT_TRUE(run_until([&] { return manager.answers().size() == 2; }));
    EXPECT_TRUE(manager.answers()[1].ok);
    EXPECT_TRUE(read_window_prefs(data()).first_run_done);
    // It quits as its menu's Quit does: the service is told to stop, and the window goes.
    ASSERT_TRUE(run_until([&] { return main->destroyed(); }));
    EXPECT_EQ(quits_.load(), 1);
    main.reset();
    ASSERT_TRUE(run_until([&] { return !manager.unregistered().empty(); }));
    EXPECT_EQ(manager.unregistered()[0], manager.registrations()[0].path);
}

TEST_F(SessionEndTest, TheManagersStopQuitsTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(start_manager());
    auto& manager = *manager_;
    auto main = open_window("sessionstop");
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(run_until([&] { return manager.registrations().size() == 1 && service_ready(main->snapshot()); }));
    manager.send("Stop");
    ASSERT_TRUE(run_until([&] { return main->destroyed(); }));
    EXPECT_EQ(quits_.load(), 1);
    EXPECT_TRUE(manager.answers().empty());
    main.reset();
}

}  // namespace
}  // namespace zephrakon::window
