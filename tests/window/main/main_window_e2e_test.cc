// The main window under Xvfb against a real zephrakond on a private instance: the list with its
// states, the search filter, the switch with its pending mark, the download button against the
// local runtime feed, the connection banner, and the hand-over of a second start.
#include "window/main/main_window.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "core/processes/child_process.h"
#include "platform/ui/instance_lock.h"
#include "platform/ui/synthetic_input.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::ui {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class MainWindowService : public test::DisplayTest {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        instance_value_ = test::unique_instance_value("mainwin");
        fs::create_directories(temp_.path() / "home");
        fs::create_directories(temp_.path() / "run");
        fs::permissions(temp_.path() / "run", fs::perms::owner_all);
        environment_.set("ZEPHRAKON_INSTANCE", instance_value_);
        environment_.set("HOME", (temp_.path() / "home").string());
        environment_.set("XDG_CONFIG_HOME", (temp_.path() / "home" / ".config").string());
        environment_.set("XDG_RUNTIME_DIR", (temp_.path() / "run").string());
        environment_.set("ZEPHRAKON_DATA_DIR", (temp_.path() / "data").string());
    }

    void TearDown() override
    {
        if (main_ && main_->native() && main_->native()->exists())
            main_->native()->destroy();
        main_.reset();
        quit_service();
    }

    void start_service(const std::vector<std::pair<std::string, std::string>>& extra = {})
    {
        test::ServiceOptions options{
            instance_value_, temp_.path() / "data", {}, {{"HOME", (temp_.path() / "home").string()}}, {}};
        for (const auto& pair : extra)
            options.environment.push_back(pair);
        service_ = std::make_unique<test::ServiceProcess>(options);
        ASSERT_TRUE(service_->wait_ready()) << service_->error_output();
    }

    void quit_service()
    {
        if (!service_ || service_->ended())
            return;
        (void)call("quit", json::object());
        (void)service_->wait_exit(10s);
    }

    json call(const std::string& method, const json& params)
    {
        std::string error;
        auto client = client::connect_service(service_->instance(), error, 10000);
        auto reply = client ? client->call(method, params) : std::nullopt;
        return reply && reply->ok ? reply->result : json();
    }

    void add_project(const std::string& name, bool on)
    {
        auto folder = temp_.path() / "sites" / name;
        fs::create_directories(folder);
        auto added = call("projects.add", {{"path", folder.string()}});
        ASSERT_EQ(added.value("name", ""), name) << added.dump();
        if (on)
            (void)call("projects.set", {{"name", name}, {"on", true}});
    }

    void open_window(bool show = true)
    {
        main_ =
            std::make_unique<MainWindow>(window::UiLanguage::english, window::WindowSettings{}, service_->instance());
        std::string error;
        ASSERT_TRUE(main_->create_window(show, error)) << error;
        if (show) {
            ASSERT_TRUE(run_until([this] { return main_->native()->visible(); }));
        }
    }

    const RowLayout* row_of(const std::string& name)
    {
        for (const auto& row : main_->rows()) {
            if (row.name == name)
                return &row;
        }
        return nullptr;
    }

    // Paints now, so that the rows follow the latest snapshot.
    void repaint() { (void)main_->native()->render(); }

    bool until(const std::function<bool()>& done)
    {
        return loop_->run_until(
            [&] {
                repaint();
                return done();
            },
            60s);
    }

    test::TempFolder temp_;
    std::string instance_value_;
    test::EnvironmentGuard environment_;
    std::unique_ptr<test::ServiceProcess> service_;
    std::unique_ptr<MainWindow> main_;
};

TEST_F(MainWindowService, ListsProjectsAndFiltersThemBySearch)
{
    start_service();
    add_project("blog", false);
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
    const auto* blog = row_of("blog");
    ASSERT_NE(blog, nullptr);
    EXPECT_EQ(blog->badge_text, "Off");
    EXPECT_EQ(main_->snapshot().projects[blog->project].detail, (temp_.path() / "sites" / "blog").string());
    EXPECT_EQ(main_->banner(), Banner{});

    main_->search_box().control()->focus();
    platform::type_text(*main_->native(), "SHO");
    ASSERT_TRUE(until([this] { return main_->rows().size() == 1; }));
    EXPECT_EQ(main_->rows()[0].name, "shop");
    main_->search_box().set_text("");
    platform::type_text(*main_->native(), "zzz");
    ASSERT_TRUE(until([this] { return main_->rows().empty(); }));
}

TEST_F(MainWindowService, SwitchClickStartsTheProjectWithAPendingMark)
{
    start_service();
    add_project("blog", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("blog") != nullptr; }));
    auto switch_rect = row_of("blog")->switch_rect;
    platform::click_at(*main_->native(), (switch_rect.left + switch_rect.right) / 2,
                       (switch_rect.top + switch_rect.bottom) / 2);
    const auto& project = [this]() -> const window::ProjectInfo& {
        return main_->snapshot().projects[row_of("blog")->project];
    };
    // The row shows the new value before the service has answered.
    ASSERT_TRUE(until([&] { return main_->marks().shown_on_state(project()); }));
    ASSERT_TRUE(until([&] { return project().on; }));
    EXPECT_EQ(call("projects.list", json::object())["projects"][0]["on"], true);
    EXPECT_TRUE(main_->marks().shown_on_state(project()));
}

TEST_F(MainWindowService, BannerFollowsTheServiceAndTheWindowReconnects)
{
    start_service();
    add_project("blog", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("blog") != nullptr; }));
    quit_service();
    ASSERT_TRUE(until([this] { return main_->banner().text == "Zephrakon isn't running. Click here to start it."; }));
    EXPECT_TRUE(main_->banner().clickable);
    start_service();
    ASSERT_TRUE(until([this] { return main_->banner().text.empty() && row_of("blog") != nullptr; }));
}

TEST_F(MainWindowService, DownloadButtonInstallsTheMissingRuntimeFromTheFeed)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        environment_.unset(name);
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    options.rate = 2'000'000;
    std::string error;
    auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    if (!feed->find("nginx"))
        GTEST_SKIP() << "Debian's nginx is needed for this test";
    start_service(feed->environment());
    add_project("blog", true);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("blog") && row_of("blog")->badge_kind == BadgeKind::download; }));
    EXPECT_EQ(row_of("blog")->badge_text, "Download nginx");
    auto badge = row_of("blog")->badge;
    platform::click_at(*main_->native(), (badge.left + badge.right) / 2, (badge.top + badge.bottom) / 2);
    ASSERT_TRUE(until([this] { return row_of("blog") && row_of("blog")->badge_kind == BadgeKind::progress; }));
    EXPECT_EQ(row_of("blog")->badge_text.rfind("Installing nginx", 0) == 0 ||
                  row_of("blog")->badge_text.rfind("Downloading nginx", 0) == 0,
              true)
        << row_of("blog")->badge_text;
    ASSERT_TRUE(until([this] {
        return row_of("blog") && main_->snapshot().installed_runtimes.count("nginx") != 0 &&
            row_of("blog")->badge_kind == BadgeKind::state;
    }));
    EXPECT_NE(main_->snapshot().projects[row_of("blog")->project].state, window::ProjectState::needs_download);
}

TEST_F(MainWindowService, ClosingWithoutATrayHostKeepsTheWindowReachable)
{
    start_service();
    open_window();
    main_->native()->close();
    settle();
    ASSERT_TRUE(main_->native()->exists());
    EXPECT_NE(main_->native()->show_state(), platform::ShowState::hidden);
    EXPECT_TRUE(service_->wait_ready(1s));
}

TEST_F(MainWindowService, AFailedChangeShowsAnErrorNoticeUntilItIsClosed)
{
    test::FakeService fake("mainfake", [](const json& request) {
        auto method = request.value("method", "");
        if (method == "projects.list")
            return test::result_reply_for(request,
                                          {{"projects", {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}}}}});
        if (method == "projects.set")
            return test::error_reply_for(request, "read_only", "the registry is read-only");
        return test::result_reply_for(request, json::object());
    });
    environment_.set("ZEPHRAKON_INSTANCE", fake.instance_value());
    main_ = std::make_unique<MainWindow>(window::UiLanguage::english, window::WindowSettings{}, fake.instance());
    std::string error;
    ASSERT_TRUE(main_->create_window(true, error)) << error;
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));
    auto switch_rect = row_of("shop")->switch_rect;
    platform::click_at(*main_->native(), (switch_rect.left + switch_rect.right) / 2,
                       (switch_rect.top + switch_rect.bottom) / 2);
    ASSERT_TRUE(until([this] { return main_->toast().shown(); }));
    EXPECT_EQ(main_->notice().text, "Couldn't change shop: the registry is read-only");
    EXPECT_EQ(main_->notice().error, 1);
    // The pending mark went with the reply: the row shows the project's own state again.
    EXPECT_FALSE(main_->marks().shown_on_state(main_->snapshot().projects[0]));
    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_ESCAPE);
    ASSERT_TRUE(until([this] { return !main_->toast().shown(); }));
    EXPECT_EQ(main_->notice(), NoticeState{});
    main_->native()->destroy();
    main_.reset();
}

TEST_F(MainWindowService, ASecondStartHandsOverAndEnds)
{
    start_service();
    std::string error;
    platform::LockOutcome outcome = platform::LockOutcome::failed;
    auto lock = platform::InstanceLock::acquire(temp_.path() / "run", service_->instance(), outcome, error);
    ASSERT_EQ(outcome, platform::LockOutcome::acquired) << error;
    open_window(false);
    ASSERT_FALSE(main_->native()->visible());

    core::ProcessRequest request;
    request.program = ZEPHRAKON_BUILD_DIR "/bin/Zephrakon";
    auto second = core::start_process(request, error);
    ASSERT_TRUE(second) << error;
    std::optional<std::uint32_t> code;
    ASSERT_TRUE(run_until([&] { return (code = second->wait(std::chrono::milliseconds(0))).has_value(); }));
    EXPECT_EQ(*code, 0u);
    ASSERT_TRUE(run_until([this] { return main_->native()->visible(); }));
}

}  // namespace
}  // namespace zephrakon::ui
