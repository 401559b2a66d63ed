// The main window under Xvfb against a real zephrakond on a private instance: the list with its
// states, the search filter, the switch with its pending mark, the download button against the
// local runtime feed, the connection banner, the hand-over of a second start, the preferences
// with the window made again in a new language, DPI changes, tooltips and accessible names, and
// the warning when the service doesn't stop on quit, and the project menu's actions handed to
// the desktop's programs.
#include "window/main/main_window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "core/encodings/text_direction.h"
#include "core/processes/child_process.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/handover_socket.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/ui_loop.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/window/main/window_service_test.h"
#include "window/settings/settings_item.h"
#include "window/settings/settings_window.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

// Answers the refresh with two projects and notes how often the list and a log were asked for.
class CountingService {
public:
    json handle(const json& request)
    {
        auto method = request.value("method", "");
        std::lock_guard lock(mutex_);
        ++counts_[method];
        if (method == "projects.list")
            return test::result_reply_for(request,
                                          {{"projects",
                                            {{{"name", "blog"}, {"state", "off"}, {"path", "/w/blog"}},
                                             {{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}}}}});
        return test::result_reply_for(request, json::object());
    }
    int count(const std::string& method)
    {
        std::lock_guard lock(mutex_);
        return counts_[method];
    }

private:
    std::mutex mutex_;
    std::map<std::string, int> counts_;
};

class MainWindowService : public test::WindowServiceTest<test::DisplayTest> {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        use_private_instance("mainwin");
    }

    // The folder where the service proposes the project's backups.
    fs::path backups_folder(const std::string& name)
    {
        return fs::path(call("backup.plan", {{"name", name}}).value("default_file", "")).parent_path();
    }

    static std::vector<fs::path> zip_files(const fs::path& folder)
    {
        std::vector<fs::path> files;
        std::error_code failure;
        for (fs::directory_iterator it(folder, failure), end; !failure && it != end; it.increment(failure))
            if (it->path().extension() == ".zip")
                files.push_back(it->path());
        return files;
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
        ASSERT_NO_FATAL_FAILURE(open_main(window::UiLanguage::english, window::WindowSettings{}, show));
        if (show) {
            // The search line's entry comes right after the first paint.
            ASSERT_TRUE(run_until([this] { return main_->native()->visible() && main_->search_box().control(); }));
        }
    }

    // A shown window whose worker talks to the stand-in service.
    void open_window_on(const test::FakeService& fake, window::UiLanguage language = window::UiLanguage::english)
    {
        environment_.set("ZEPHRAKON_INSTANCE", fake.instance_value());
        ASSERT_NO_FATAL_FAILURE(open_main(language, window::WindowSettings{}));
        ASSERT_TRUE(run_until([this] { return main_->native()->visible() && main_->search_box().control(); }));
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

    // A stand-in service that the fixture keeps until the window is gone.
    const test::FakeService& counting_service(const char* tag)
    {
        fake_ =
            std::make_unique<test::FakeService>(tag, [this](const json& request) { return counting_.handle(request); });
        return *fake_;
    }

    // The service with the local runtime feed offering `runtimes` (names joined by ",") and a
    // web front on free ports; `packages` names what to install when the feed lacks one.
    void start_with_feed(const std::string& runtimes, const std::string& packages)
    {
        test::RuntimeFeed::Options options;
        options.runtimes = runtimes;
        std::string error;
        feed_ = test::RuntimeFeed::start(options, error);
        ASSERT_NE(feed_, nullptr) << error;
        if (!feed_->skipped().empty())
            FAIL() << test::missing_package(packages);
        auto [http, https] = test::free_port_pair();
        ASSERT_NE(http, 0);
        http_port_ = http;
        auto environment = test::web_front_environment(temp_.path() / "home", http, https);
        for (const auto& pair : feed_->environment())
            environment.push_back(pair);
        start_service(environment);
    }

    CountingService counting_;
    std::unique_ptr<test::FakeService> fake_;
    std::unique_ptr<test::RuntimeFeed> feed_;
    std::uint16_t http_port_ = 0;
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
    EXPECT_TRUE(main_->marks().switch_pending("blog"));
    ASSERT_TRUE(until([&] { return project().on; }));
    EXPECT_EQ(call("projects.list", json::object())["projects"][0]["on"], true);
    EXPECT_TRUE(main_->marks().shown_on_state(project()));
    // The snapshot that confirms the change also brought the reply's label: the mark is gone.
    EXPECT_FALSE(main_->marks().switch_pending("blog"));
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
        FAIL() << test::missing_package("nginx");
    start_service(feed->environment());
    add_project("blog", true);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("blog") && row_of("blog")->badge_kind == BadgeKind::download; }));
    EXPECT_EQ(row_of("blog")->badge_text, "Download nginx");
    // The panel offers the download only while the row does.
    const auto panel_download = [this] {
        const auto& buttons = main_->panel_layout().open_buttons;
        return std::any_of(buttons.begin(), buttons.end(),
                           [](const auto& button) { return button.second == OpenKind::download; });
    };
    ASSERT_TRUE(main_->select_project("blog"));
    ASSERT_TRUE(until([&] { return main_->panel_layout().name == "blog" && panel_download(); }));
    auto badge = row_of("blog")->badge;
    platform::click_at(*main_->native(), (badge.left + badge.right) / 2, (badge.top + badge.bottom) / 2);
    ASSERT_TRUE(until([this] { return row_of("blog") && row_of("blog")->badge_kind == BadgeKind::progress; }));
    EXPECT_FALSE(panel_download()) << "while the download runs";
    EXPECT_EQ(row_of("blog")->badge_text.rfind("Installing nginx", 0) == 0 ||
                  row_of("blog")->badge_text.rfind("Downloading nginx", 0) == 0,
              true)
        << row_of("blog")->badge_text;
    ASSERT_TRUE(until([this] {
        return row_of("blog") && main_->snapshot().installed_runtimes.count("nginx") != 0 &&
            row_of("blog")->badge_kind == BadgeKind::state;
    }));
    EXPECT_NE(main_->snapshot().projects[row_of("blog")->project].state, window::ProjectState::needs_download);
    EXPECT_FALSE(panel_download());
}

TEST_F(MainWindowService, AWindowStillOpenIsDestroyedWithTheMainWindow)
{
    start_service();
    open_window();
    main_.reset();
}

TEST_F(MainWindowService, ClosingWithoutATrayHostQuitsAndSaysSoOnce)
{
    // No session bus: no tray could show the icon, and a hidden window couldn't come back.
    environment_.unset("DBUS_SESSION_BUS_ADDRESS");
    start_service();
    open_window();
    ASSERT_TRUE(until([this] { return !main_->notice().text.empty(); }));
    EXPECT_EQ(main_->notice().text, "There's no tray on this desktop, so closing the window quits Zephrakon.");
    EXPECT_EQ(main_->notice().error, 0);
    main_->notice_event(NoticeEvent::closed);
    repaint();
    EXPECT_EQ(main_->notice(), NoticeState{});

    main_->native()->close();
    ASSERT_TRUE(until([this] { return main_->destroyed(); }));
    EXPECT_TRUE(service_->wait_exit(10s));
}

TEST_F(MainWindowService, TheSearchLineSitsInItsBoxInEveryDirection)
{
    const auto& fake = counting_service("mainsearch");
    for (auto language :
         {window::UiLanguage::english, window::UiLanguage::arabic, window::UiLanguage::central_kurdish}) {
        SCOPED_TRACE(std::string(window::language_code(language)));
        open_window_on(fake, language);
        ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
        const auto box = window_pixels(main_->metrics(), search_box_rect(main_->metrics()), window::is_rtl(language));
        const auto& placed = main_->search_box().placed();
        EXPECT_GE(placed.left, box.left);
        EXPECT_LE(placed.right, box.right);
        EXPECT_GE(placed.top, box.top);
        EXPECT_LE(placed.bottom, box.bottom);
        // A click in the drawn box gives the line the keyboard; what is typed filters the list. The
        // line may not be on screen yet when the list first shows, so the click is made again
        // until it lands or the time is up.
        auto clicked = std::chrono::steady_clock::time_point{};
        ASSERT_TRUE(run_until([&] {
            if (main_->search_box().control()->has_focus())
                return true;
            if (std::chrono::steady_clock::now() - clicked > 200ms) {
                platform::click_at(*main_->native(), (box.left + box.right) / 2, (box.top + box.bottom) / 2);
                clicked = std::chrono::steady_clock::now();
            }
            return false;
        }));
        platform::type_text(*main_->native(), "sho");
        ASSERT_TRUE(until([this] { return main_->rows().size() == 1; }));
        EXPECT_EQ(main_->search_box().text(), "sho");
        EXPECT_EQ(main_->rows()[0].name, "shop");
        close_window();
    }
}

TEST_F(MainWindowService, TheSearchTextFollowsTheWindowsTheme)
{
    open_window_on(counting_service("maintheme"));
    ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
    main_->search_box().control()->focus();
    platform::type_text(*main_->native(), "WWWW");
    ASSERT_TRUE(until([this] { return main_->rows().empty(); }));
    auto extremes = [this] { return test::green_extremes(*main_->native(), main_->search_box().placed()); };
    const struct {
        const char* name;
        std::int64_t theme;
    } rows[] = {{"dark", 2}, {"light", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        main_->on_settings_result(1, row.theme);
        // Light text on the dark field, dark text on the light one.
        ASSERT_TRUE(until([&] {
            auto [brightest, darkest] = extremes();
            return row.theme == 2 ? brightest > 0xC0 : darkest < 0x40;
        }));
    }
    close_window();
}

TEST_F(MainWindowService, EscapeEmptiesTheSearchAndShowsEveryProjectAgain)
{
    const auto& fake = counting_service("mainescape");
    open_window_on(fake);
    ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
    main_->search_box().control()->focus();
    platform::type_text(*main_->native(), "zzz");
    ASSERT_TRUE(until([this] { return main_->rows().empty(); }));
    platform::press_key(*main_->native(), platform::VK_ESCAPE);
    ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
    EXPECT_EQ(main_->search_box().text(), "");
    close_window();
}

// A click on the Shared sites card gives it the keyboard, but the window's own shortcuts still
// work: Ctrl+N opens the wizard, Ctrl+, the settings window.
TEST_F(MainWindowService, AfterAClickOnTheSharedSitesCardTheShortcutsStillWork)
{
    start_service();
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr && main_->shared_card().card.width() > 0; }));
    // A point of the card off its buttons.
    auto card_point = [this] {
        const auto& card = main_->shared_card();
        for (int y = card.card.top + 2; y < card.card.bottom; y += 2) {
            for (int x = card.card.left + 2; x < card.card.right; x += 4) {
                if (shared_hit_test(card, x, y) == SharedHitKind::card)
                    return std::pair{x, y};
            }
        }
        return std::pair{-1, -1};
    };
    const auto [x, y] = card_point();
    ASSERT_GE(x, 0);

    platform::click_at(*main_->native(), x, y);
    ASSERT_TRUE(until([this] { return main_->shared_card_focused(); }));
    platform::press_key(*main_->native(), 'N', platform::KeyModifier::control);
    ASSERT_TRUE(until([this] { return main_->wizard().open(); }));
    platform::press_key(*main_->native(), platform::VK_ESCAPE);
    ASSERT_TRUE(until([this] { return !main_->wizard().open() && main_->shared_card().card.width() > 0; }));

    const auto [again_x, again_y] = card_point();
    platform::click_at(*main_->native(), again_x, again_y);
    ASSERT_TRUE(until([this] { return main_->shared_card_focused(); }));
    platform::press_key(*main_->native(), platform::VK_OEM_COMMA, platform::KeyModifier::control);
    ASSERT_TRUE(until([this] { return main_->settings_window() != nullptr; }));
    close_window();
}

// The Shared sites card's menu opens by the menu key while the card has the keyboard and by a
// right-click on the card; its "Settings…" opens the settings window.
TEST_F(MainWindowService, TheSharedSitesCardsMenuOpensByKeyboardAndByMouse)
{
    start_service();
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr && main_->shared_card().card.width() > 0; }));
    // Answers the menu once it shows: what it offers, and the entry chosen.
    constexpr std::uintptr_t MenuTimer = 78;
    std::optional<std::vector<std::string>> offered;
    std::string choose;
    main_->set_timer_hook([&](std::uintptr_t id) {
        if (id != MenuTimer)
            return false;
        if (!offered && (offered = platform::answer_popup_menu(choose)))
            main_->native()->kill_timer(MenuTimer);
        return true;
    });
    const std::vector<std::string> entries{"Open in browser", "Open folder", "Settings…"};

    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_TAB);
    ASSERT_TRUE(until([this] { return main_->shared_card_focused(); }));
    main_->native()->set_timer(MenuTimer, 50);
    platform::press_key(*main_->native(), platform::VK_APPS);
    ASSERT_TRUE(until([&] { return offered.has_value(); }));
    EXPECT_EQ(*offered, entries);
    EXPECT_EQ(main_->settings_window(), nullptr) << "dismissed, the menu does nothing";

    const auto& card = main_->shared_card().card;
    offered.reset();
    choose = "Settings…";
    main_->native()->set_timer(MenuTimer, 50);
    platform::right_click_at(*main_->native(), card.right - 4, card.bottom - 4);
    ASSERT_TRUE(until([&] { return offered.has_value() && main_->settings_window() != nullptr; }));
    EXPECT_EQ(*offered, entries);
    main_->set_timer_hook({});
    close_window();
}

// A row's menu, opened by the menu key, acts on its project even when the list is laid out again
// while the menu waits (every paint does that): its Rename… opens the rename dialog of that
// project. The name is longer than a short string holds in place, so it lives in the row's own
// memory, which the new layout frees.
TEST_F(MainWindowService, ARowsKeyboardMenuActsOnItsProjectAfterTheListIsLaidOutAgain)
{
    start_service();
    const std::string name = "a-project-whose-name-is-long";
    add_project(name, false);
    open_window();
    ASSERT_TRUE(until([&] { return row_of(name) != nullptr; }));
    constexpr std::uintptr_t MenuTimer = 78;
    std::optional<std::vector<std::string>> offered;
    std::optional<std::string> typed_name;  // the rename dialog's name line, which starts as the name
    main_->set_timer_hook([&](std::uintptr_t id) {
        if (id != MenuTimer)
            return false;
        if (!offered) {
            repaint();
            offered = platform::answer_popup_menu("Rename…");
        } else if (auto* dialog = platform::shown_dialog(); dialog != nullptr && dialog->window() != nullptr) {
            typed_name = dialog->item_text(113);
            main_->native()->kill_timer(MenuTimer);
            platform::press_key(*dialog->window(), platform::VK_ESCAPE);
        }
        return true;
    });
    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_DOWN);
    main_->native()->set_timer(MenuTimer, 50);
    platform::press_key(*main_->native(), platform::VK_APPS);
    ASSERT_TRUE(until([&] { return typed_name && platform::shown_dialog() == nullptr; }))
        << (offered ? "no rename dialog after the menu" : "no menu");
    EXPECT_EQ(*typed_name, name);
    main_->set_timer_hook({});
    close_window();
}

// The wheel scrolls the list, but not while the wizard lies over it.
TEST_F(MainWindowService, TheWheelLeavesTheListBehindTheWizardAlone)
{
    json projects = json::array();
    for (int at = 0; at < 30; ++at)
        projects.push_back({{"name", "site" + std::to_string(at)}, {"state", "off"}, {"path", "/w/site"}});
    test::FakeService fake("mainwheel", [&](const json& request) {
        if (request.value("method", "") == "projects.list")
            return test::result_reply_for(request, {{"projects", projects}});
        return test::result_reply_for(request, json::object());
    });
    open_window_on(fake);
    ASSERT_TRUE(until([this] { return main_->rows().size() == 30; }));
    const Rect view = list_view_rect(main_->metrics());
    const auto [x, y] = main_->native()->client_to_screen(view.left + 40, view.top + 40);
    const auto wheel = [&](int notches) {
        const auto delta = static_cast<std::uint16_t>(static_cast<std::int16_t>(notches * 120));
        (void)main_->window_proc(*main_->native(), platform::WM_MOUSEWHEEL, std::uint64_t{delta} << 16,
                                 platform::make_point(x, y));
        repaint();
    };
    wheel(-1);
    EXPECT_LT(main_->rows().front().row.top, view.top) << "a notch down scrolls the list";
    wheel(1);
    ASSERT_EQ(main_->rows().front().row.top, view.top);

    main_->open_wizard();
    ASSERT_TRUE(until([this] { return main_->wizard().open(); }));
    wheel(-3);
    platform::press_key(*main_->native(), platform::VK_ESCAPE);
    ASSERT_TRUE(until([this] { return !main_->wizard().open() && main_->rows().size() == 30; }));
    EXPECT_EQ(main_->rows().front().row.top, view.top);
    close_window();
}

TEST_F(MainWindowService, EscapeInTheListStopsFollowingTheProjectsLog)
{
    const auto& fake = counting_service("mainunselect");
    open_window_on(fake);
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));
    auto name = row_of("shop")->name_rect;
    platform::click_at(*main_->native(), (name.left + name.right) / 2, (name.top + name.bottom) / 2);
    ASSERT_TRUE(until([&] { return main_->snapshot().log.project == "shop" && counting_.count("projects.log") > 0; }));

    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_ESCAPE);
    ASSERT_TRUE(until([this] { return main_->snapshot().log.project.empty(); }));
    auto logs = counting_.count("projects.log");
    auto lists = counting_.count("projects.list");
    ASSERT_TRUE(until([&] { return counting_.count("projects.list") >= lists + 2; }));
    EXPECT_EQ(counting_.count("projects.log"), logs);
    close_window();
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
    open_window_on(fake);
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));
    auto switch_rect = row_of("shop")->switch_rect;
    platform::click_at(*main_->native(), (switch_rect.left + switch_rect.right) / 2,
                       (switch_rect.top + switch_rect.bottom) / 2);
    ASSERT_TRUE(until([this] { return main_->toast().shown() && main_->notice().error == 1; }));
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
    // The window's start-up holds the instance's lock, so a second start hands over.
    open_window(false);
    ASSERT_FALSE(main_->native()->visible());

    core::ProcessRequest request;
    request.program = ZEPHRAKON_BUILD_DIR "/bin/Zephrakon";
    auto second = test::kept(core::start_process(request), error).value_or(nullptr);
    ASSERT_TRUE(second) << error;
    std::optional<std::uint32_t> code;
    ASSERT_TRUE(run_until([&] { return (code = second->wait(std::chrono::milliseconds(0))).has_value(); }));
    EXPECT_EQ(*code, 0u);
    ASSERT_TRUE(run_until([this] { return main_->native()->visible(); }));
}

TEST_F(MainWindowService, ALanguageChangeMakesTheWindowAgainAsItWas)
{
    start_service();
    add_project("blog", false);
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
    main_->search_box().control()->focus();
    platform::type_text(*main_->native(), "sho");
    ASSERT_TRUE(until([this] { return main_->rows().size() == 1; }));
    auto* before = main_->native();

    ASSERT_TRUE(main_->native()->post_target().post(SettingsResultMessage, 0, 2));
    ASSERT_TRUE(until([this] { return main_->language() == window::UiLanguage::arabic; }));
    ASSERT_NE(main_->native(), before);
    ASSERT_TRUE(run_until([this] { return main_->native()->visible() && main_->search_box().control(); }));
    EXPECT_FALSE(main_->destroyed());
    EXPECT_EQ(main_->search_box().text(), "sho");
    // Its accessible names are Arabic now (the drawing area keeps the program's name).
    EXPECT_EQ(
        main_->search_box().control()->access_name(),
        core::strip_bidi_controls(window::ui_text(window::UiLanguage::arabic, window::UiTextId::search_projects)));
    ASSERT_TRUE(until([this] { return main_->rows().size() == 1 && main_->rows()[0].name == "shop"; }));
    EXPECT_EQ(main_->rows()[0].badge_text, "متوقف");
    auto saved = json::parse(test::read_text(temp_.path() / "data" / "window.json"));
    EXPECT_EQ(saved["language"], "ar");

    // The worker carried on: the new window's switch still reaches the service.
    auto switch_rect = main_->rows()[0].switch_rect;
    auto x = main_->metrics().width - 1 - (switch_rect.left + switch_rect.right) / 2;
    platform::click_at(*main_->native(), x, (switch_rect.top + switch_rect.bottom) / 2);
    ASSERT_TRUE(
        until([this] { return !main_->rows().empty() && main_->snapshot().projects[main_->rows()[0].project].on; }));

    // A choice that resolves to the language shown only saves.
    before = main_->native();
    environment_.set("ZEPHRAKON_LANG", "ar");
    main_->on_settings_result(0, 0);
    EXPECT_EQ(main_->native(), before);
    EXPECT_EQ(main_->settings().language, window::LanguageChoice::system);
    EXPECT_EQ(json::parse(test::read_text(temp_.path() / "data" / "window.json"))["language"], "windows");
}

TEST_F(MainWindowService, PreferencesAreSavedAndApplied)
{
    start_service();
    environment_.unset("ZEPHRAKON_THEME");
    open_window();
    struct Row {
        const char* name;
        std::uint64_t what;
        std::int64_t value;
        const char* key;
        json saved;
    };
    const Row rows[] = {
        {"dark theme", 1, 2, "theme", "dark"},
        {"light theme", 1, 1, "theme", "light"},
        {"closing quits", 2, 1, "close", "quit"},
        {"start in the tray off", 3, 0, "start_in_tray", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        main_->on_settings_result(row.what, row.value);
        auto saved = json::parse(test::read_text(temp_.path() / "data" / "window.json"));
        EXPECT_EQ(saved[row.key], row.saved);
        if (row.what == 1) {
            EXPECT_EQ(main_->dark(), row.value == 2);
        }
    }
    EXPECT_TRUE(main_->settings().close_quits);
    EXPECT_FALSE(main_->settings().start_in_tray);

    // Values out of range change nothing.
    auto before = test::read_text(temp_.path() / "data" / "window.json");
    main_->on_settings_result(0, 4);
    main_->on_settings_result(1, 3);
    main_->on_settings_result(9, 1);
    EXPECT_EQ(test::read_text(temp_.path() / "data" / "window.json"), before);
    EXPECT_EQ(main_->language(), window::UiLanguage::english);
}

TEST_F(MainWindowService, TooltipsAndAccessibleNamesNameTheDrawnParts)
{
    start_service();
    open_window();
    // Not "Projects", the list's name: a screen reader tells the two apart.
    EXPECT_EQ(main_->native()->access_name(), "Zephrakon");
    EXPECT_EQ(main_->search_box().control()->access_name(), "Search projects");
    auto centre = [](const Rect& rect) {
        return std::pair{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    };
    auto [settings_x, settings_y] = centre(settings_button_rect(main_->metrics()));
    auto [new_x, new_y] = centre(new_button_rect(main_->metrics()));
    EXPECT_EQ(main_->native()->tooltip_at(settings_x, settings_y), "Settings");
    EXPECT_EQ(main_->native()->tooltip_at(new_x, new_y), "+ New project");
    EXPECT_EQ(main_->native()->tooltip_at(5, 200), "");
}

// What the screen-reader bridge reads and does, straight through the window's tree: the rows
// and their switches, a toggle that reaches the service, nothing while a modal dialog is over the
// window, and the toast's elements going with the toast.
TEST_F(MainWindowService, AScreenReadersActionsGoThroughTheWindowsQueue)
{
    start_service();
    add_project("blog", true);
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return main_->rows().size() == 2; }));
    platform::AccessibleTree& tree = main_->access().platform_tree();
    EXPECT_EQ(tree.children("list"), (std::vector<std::string>{"row/blog", "row/shop"}));
    const auto checked = [&](const std::string& id) {
        auto node = tree.node(id);
        return node && node->checked;
    };
    const auto on_in_service = [&](const std::string& name) {
        const json listed = call("projects.list", json::object());
        for (const auto& project : listed.value("projects", json::array())) {
            if (project.value("name", "") == name)
                return project.value("on", false);
        }
        return false;
    };
    ASSERT_TRUE(tree.node("row/shop/switch"));
    EXPECT_EQ(tree.node("row/shop/switch")->role, platform::AccessibleRole::toggle_button);
    EXPECT_TRUE(checked("row/blog/switch"));
    EXPECT_FALSE(checked("row/shop/switch"));

    ASSERT_TRUE(tree.act("row/shop/switch", platform::AccessibleAction::toggle));
    ASSERT_TRUE(until([&] { return checked("row/shop/switch") && !main_->marks().switch_pending("shop"); }));
    EXPECT_TRUE(on_in_service("shop"));

    // Behind a modal dialog the window takes no clicks, and no client's actions either.
    bool toggle_taken = true;
    bool focus_taken = true;
    platform::DialogTemplate dialog;
    dialog.begin(120, 40, false);
    (void)platform::run_modal_dialog(
        main_->native(), dialog, [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t, std::int64_t) {
            if (message == platform::WM_INITDIALOG)
                host.window()->set_timer(1, 20);
            if (message == platform::WM_TIMER) {
                host.window()->kill_timer(1);
                toggle_taken = tree.act("row/blog/switch", platform::AccessibleAction::toggle);
                focus_taken = tree.focus("row/blog");
                host.end(0);
            }
            return std::int64_t{0};
        });
    EXPECT_FALSE(toggle_taken);
    EXPECT_FALSE(focus_taken);
    ASSERT_TRUE(tree.act("top/settings", platform::AccessibleAction::click)) << "taken again once it closed";
    settle();
    EXPECT_TRUE(checked("row/blog/switch"));
    EXPECT_TRUE(on_in_service("blog"));

    main_->show_notice("Address copied", false);
    ASSERT_TRUE(until([&] { return tree.node("toast/text") && tree.node("toast/text")->name == "Address copied"; }));
    const auto top = tree.children("");
    EXPECT_NE(std::find(top.begin(), top.end(), "toast"), top.end());
    ASSERT_TRUE(tree.act("toast/close", platform::AccessibleAction::click));
    ASSERT_TRUE(until([&] { return !tree.node("toast"); }));
    EXPECT_TRUE(main_->notice().text.empty());
    EXPECT_FALSE(main_->toast().shown());
}

// A client's focus action puts the keyboard on the element, wherever it lies: a row, a top bar
// button, the Shared sites card or the panel; the tree then names it the focused element.
TEST_F(MainWindowService, AScreenReadersFocusPutsTheKeyboardOnTheElement)
{
    start_service();
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr && main_->shared_card().card.width() > 0; }));
    platform::AccessibleTree& tree = main_->access().platform_tree();
    ASSERT_TRUE(tree.act("row/shop", platform::AccessibleAction::click));
    ASSERT_TRUE(until([&] { return main_->selected_name() == "shop" && tree.node("panel/shop/close"); }));
    for (const char* id : {"panel/shop/close", "shared/gear", "top/new", "top/settings", "panel/shop/keep", "row/shop",
                           "shared/switch"}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(tree.focus(id));
        EXPECT_TRUE(until([&] {
            auto node = tree.node(id);
            return node && node->focused;
        }));
    }
    EXPECT_TRUE(main_->shared_card_focused());
    close_window();
}

TEST_F(MainWindowService, ADpiChangeRescalesTheWindowAndItsRows)
{
    start_service();
    add_project("blog", false);
    open_window();
    main_->native()->resize(600, 400);
    ASSERT_TRUE(until([this] { return main_->native()->client_width() == 600 && row_of("blog") != nullptr; }));
    EXPECT_EQ(row_of("blog")->row.height(), 60);

    platform::UiLoop::set_desktop_dpi(144);
    bool rescaled = until([this] {
        return main_->metrics().dpi == 144 && main_->native()->client_width() == 900 &&
            main_->native()->client_height() == 600 && row_of("blog") != nullptr && row_of("blog")->row.height() == 90;
    });
    platform::UiLoop::set_desktop_dpi(96);
    ASSERT_TRUE(rescaled) << main_->metrics().dpi << " " << main_->native()->client_width() << "x"
                          << main_->native()->client_height();
    ASSERT_TRUE(until([this] { return main_->metrics().dpi == 96 && main_->native()->client_width() == 600; }));
}

TEST_F(MainWindowService, AServiceThatDoesntStopIsReportedBeforeTheWindowCloses)
{
    test::FakeService fake("mainstop", [](const json& request) {
        auto method = request.value("method", "");
        if (method == "projects.list")
            return test::result_reply_for(request, {{"projects", json::array()}});
        if (method == "quit")
            return test::error_reply_for(request, "busy", "a job is running");
        return test::result_reply_for(request, json::object());
    });
    open_window_on(fake);
    ASSERT_TRUE(until([this] { return service_ready(main_->snapshot()); }));
    // The box runs its own loop; a timer of the window answers it from inside that loop.
    std::optional<std::string> box;
    main_->set_timer_hook([&box](std::uintptr_t id) {
        if (id != 77)
            return false;
        if (!box)
            box = platform::answer_message_box();
        return true;
    });
    main_->native()->set_timer(77, 20);
    main_->quit();
    ASSERT_TRUE(until([this] { return main_->destroyed(); }));
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(*box, "Zephrakon\nZephrakon's service didn't stop (the service didn't accept the request to quit)");
    main_.reset();
}

TEST_F(MainWindowService, ProjectActionsHandTheProjectToTheDesktopsPrograms)
{
    auto folder = temp_.path() / "sites" / "shop";
    fs::create_directories(folder);
    fs::create_directories(temp_.path() / "data" / "shims");
    // Stand-ins for the desktop's programs: each writes what it was given.
    auto bin = temp_.path() / "bin";
    auto out = temp_.path() / "out";
    fs::create_directories(out);
    (void)temp_.write("bin/xdg-open", "#!/bin/sh\necho \"$@\" >> " + (out / "xdg-open").string() + "\n");
    (void)temp_.write("bin/x-terminal-emulator",
                      "#!/bin/sh\n{ pwd; echo \"$PATH\"; } > " + (out / "terminal.tmp").string() + " && mv " +
                          (out / "terminal.tmp").string() + " " + (out / "terminal").string() + "\n");
    for (const char* name : {"xdg-open", "x-terminal-emulator"})
        fs::permissions(bin / name, fs::perms::owner_all);
    environment_.set("PATH", bin.string() + ":/usr/bin:/bin");

    std::mutex mutex;
    std::vector<json> changes;
    test::FakeService fake("mainmenu", [&](const json& request) {
        auto method = request.value("method", "");
        if (method == "projects.list")
            return test::result_reply_for(request,
                                          {{"projects",
                                            {{{"name", "shop"},
                                              {"state", "ready"},
                                              {"on", true},
                                              {"address", "https://shop.localhost:8443"},
                                              {"path", folder.string()}}}}});
        if (method == "projects.set") {
            std::lock_guard lock(mutex);
            changes.push_back(request.value("params", json::object()));
        }
        return test::result_reply_for(request, json::object());
    });
    open_window_on(fake);
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));

    main_->run_project_command("shop", MenuCommand::open_in_browser);
    main_->run_project_command("shop", MenuCommand::open_folder);
    // The two run side by side: their lines may come in either order.
    auto opened = [&] {
        auto text = test::read_text(out / "xdg-open");
        std::multiset<std::string> lines;
        for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.insert(text.substr(start, end - start));
        return lines;
    };
    ASSERT_TRUE(until([&] { return opened().size() == 2; }));
    EXPECT_EQ(opened(), (std::multiset<std::string>{"https://shop.localhost:8443", folder.string()}));

    main_->run_project_command("shop", MenuCommand::open_terminal);
    ASSERT_TRUE(until([&] { return !test::read_text(out / "terminal").empty(); }));
    EXPECT_EQ(test::read_text(out / "terminal"),
              folder.string() + "\n" + (temp_.path() / "data" / "shims").string() + ":" + bin.string() +
                  ":/usr/bin:/bin\n");

    main_->run_project_command("shop", MenuCommand::copy_address);
    EXPECT_EQ(platform::clipboard_text(), "https://shop.localhost:8443");
    EXPECT_EQ(main_->notice().text, "The address is on the clipboard");
    EXPECT_EQ(main_->notice().error, 0);

    main_->run_project_command("shop", MenuCommand::keep_running);
    ASSERT_TRUE(until([&] {
        std::lock_guard lock(mutex);
        return !changes.empty();
    }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(changes[0], (json{{"name", "shop"}, {"keep_running", true}}));
    }

    // A folder that went away is reported, and nothing is started for it.
    fs::remove_all(folder);
    main_->run_project_command("shop", MenuCommand::open_terminal);
    EXPECT_EQ(main_->notice().text, "Couldn't open " + folder.string());
    EXPECT_EQ(main_->notice().error, 1);
    main_->native()->destroy();
    main_.reset();
}

TEST_F(MainWindowService, RenamesAProjectAndRemovesAnotherToTheTrash)
{
    environment_.set("XDG_DATA_HOME", (temp_.path() / "home/.local/share").string());
    start_service();
    add_project("shop", false);
    add_project("blog", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr && row_of("blog") != nullptr; }));

    // The rename question: the new name typed over the selected one, then Enter.
    {
        test::DialogAnswerer answerer(*main_, [](platform::DialogHost& dialog) {
            platform::type_text(*dialog.window(), "outlet");
            platform::press_key(*dialog.window(), platform::VK_RETURN);
        });
        main_->ask_rename("shop");
        EXPECT_TRUE(answerer.answered());
    }
    ASSERT_TRUE(until([this] { return row_of("outlet") != nullptr && row_of("shop") == nullptr; }));
    EXPECT_TRUE(until([this] { return main_->notice().text == "shop is now outlet."; }));
    const auto listed = call("projects.list", json::object());
    EXPECT_NE(listed.dump().find("\"outlet\""), std::string::npos) << listed.dump();

    // The remove question: the folder box ticked, then Remove (Enter would keep the project).
    const fs::path folder = temp_.path() / "sites" / "blog";
    std::optional<test::DialogAnswerer> answerer;
    answerer.emplace(*main_, [](platform::DialogHost& dialog) {
        dialog.focus_item(104);
        platform::press_key(*dialog.window(), platform::VK_SPACE);
        dialog.focus_item(100);
        platform::press_key(*dialog.window(), platform::VK_SPACE);
    });
    main_->begin_remove("blog");
    ASSERT_TRUE(until([&] { return answerer->answered() && !fs::exists(folder); }));
    EXPECT_TRUE(until(
        [this] { return main_->notice().text == "blog is removed from Zephrakon, and its folder is in the Trash."; }));
    EXPECT_TRUE(until([this] { return row_of("blog") == nullptr; }));
    const fs::path trash = temp_.path() / "home/.local/share/Trash";
    const std::string info = test::read_text(trash / "info/blog.trashinfo");
    EXPECT_NE(info.find("\nPath=" + folder.string() + "\n"), std::string::npos) << info;
    // Put back by hand, as a file manager's Restore does: the folder is whole again.
    fs::rename(trash / "files/blog", folder);
    EXPECT_TRUE(fs::is_directory(folder));
    answerer.reset();
}

TEST_F(MainWindowService, BacksUpRestoresAndMakesANewProjectFromTheBackup)
{
    start_service();
    add_project("shop", false);
    (void)temp_.write("sites/shop/index.php", "<?php echo 'shop';");
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));

    // The backup question with the service's proposed file, answered with Enter ("Back up"); the
    // job's progress dialog closes by itself when the job is done.
    std::optional<test::DialogAnswerer> answerer;
    answerer.emplace(*main_,
                     [](platform::DialogHost& dialog) { platform::press_key(*dialog.window(), platform::VK_RETURN); });
    main_->back_up_project("shop");
    ASSERT_TRUE(until([this] { return main_->notice().text.starts_with("Backed up shop\n"); })) << main_->notice().text;
    EXPECT_FALSE(main_->notice().error);
    answerer.reset();

    // The notice's "Show in folder" hands the backup file's URI to the file manager over the
    // session bus, as one argument (a stand-in dbus-send writes what it was given, a line each).
    EXPECT_EQ(main_->notice().action_text, "Show in folder");
    const auto made = zip_files(backups_folder("shop"));
    ASSERT_EQ(made.size(), 1u);
    const fs::path backup = made.front();
    const fs::path out = temp_.path() / "dbus-send.out";
    (void)temp_.write("bin/dbus-send",
                      "#!/bin/sh\nprintf '%s\\n' \"$@\" > " + out.string() + ".tmp && mv " + out.string() + ".tmp " +
                          out.string() + "\n");
    fs::permissions(temp_.path() / "bin/dbus-send", fs::perms::owner_all);
    environment_.set("PATH", (temp_.path() / "bin").string() + ":/usr/bin:/bin");
    ASSERT_TRUE(until([this] { return main_->access().platform_tree().node("toast/action").has_value(); }));
    ASSERT_TRUE(main_->access().platform_tree().act("toast/action", platform::AccessibleAction::click));
    ASSERT_TRUE(until([&] { return fs::exists(out); }));
    EXPECT_EQ(test::read_text(out),
              "--session\n--type=method_call\n--dest=org.freedesktop.FileManager1\n"
              "/org/freedesktop/FileManager1\norg.freedesktop.FileManager1.ShowItems\n"
              "array:string:" +
                  file_uri(backup) + "\nstring:\n");
    EXPECT_TRUE(main_->notice().text.empty());
    environment_.unset("PATH");

    // The restore question offers that backup, made here; Enter alone cancels it, and Enter on
    // the focused Restore button restores the files.
    fs::remove(temp_.path() / "sites/shop/index.php");
    answerer.emplace(*main_, [](platform::DialogHost& dialog) {
        EXPECT_EQ(dialog.item_text(110).rfind("Backed up ", 0), 0u) << dialog.item_text(110);
        EXPECT_TRUE(dialog.item_enabled(1));
        platform::press_key(*dialog.window(), platform::VK_RETURN);
    });
    main_->restore_project("shop");
    EXPECT_TRUE(answerer->answered());
    EXPECT_FALSE(fs::exists(temp_.path() / "sites/shop/index.php"));
    answerer.emplace(*main_, [](platform::DialogHost& dialog) {
        dialog.focus_item(1);
        platform::press_key(*dialog.window(), platform::VK_RETURN);
    });
    main_->restore_project("shop");
    EXPECT_TRUE(answerer->answered());
    EXPECT_EQ(main_->notice().text, "shop is restored from the backup.");
    EXPECT_EQ(test::read_text(temp_.path() / "sites/shop/index.php"), "<?php echo 'shop';");
    answerer.reset();

    // A new project from the same backup, under a name typed into the question.
    const std::string file = backup.string();
    answerer.emplace(*main_, [](platform::DialogHost& dialog) {
        dialog.focus_item(112);
        dialog.select_all(112);
        platform::type_text(*dialog.window(), "copy");
        platform::press_key(*dialog.window(), platform::VK_RETURN);
    });
    main_->start_from_backup(file);
    EXPECT_TRUE(answerer->answered());
    EXPECT_EQ(main_->notice().text, "copy is made from the backup.");
    ASSERT_TRUE(until([this] { return row_of("copy") != nullptr; }));
    const auto listed = call("projects.list", json::object());
    EXPECT_NE(listed.dump().find("\"copy\""), std::string::npos) << listed.dump();
    answerer.reset();
}

// The settings window's General page hands two of its buttons to the main window: "Update now"
// starts the update run with the downloaded package (a file that isn't one is told in the main
// window, and the window stays), "Remove Zephrakon…" quits so that the uninstall screens follow.
TEST_F(MainWindowService, TheSettingsWindowsUpdateAndRemoveButtonsAreCarriedOutByTheMainWindow)
{
    const fs::path package = temp_.write("downloads/notes.txt", "not a package");
    std::atomic<test::FakeService*> self = nullptr;
    test::FakeService fake("setresults", [&](const json& request) {
        auto method = request.value("method", "");
        if (method == "projects.list")
            return test::result_reply_for(
                request, {{"projects", json::array({{{"name", "blog"}, {"state", "off"}, {"path", "/w/blog"}}})}});
        if (method == "updates.status")
            return test::result_reply_for(request,
                                          {{"state", "ready"}, {"version", "9.9.9"}, {"file", package.string()}});
        // The service stops: its name goes once the reply is out.
        if (method == "quit" && self.load() != nullptr)
            self.load()->close_channel_after_reply();
        return test::result_reply_for(request, json::object());
    });
    self = &fake;
    open_window_on(fake);
    ASSERT_TRUE(until(
        [this] { return row_of("blog") != nullptr && main_->snapshot().update.state == client::UpdateState::ready; }));
    main_->open_settings();
    auto* settings = main_->settings_window();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(until([&] { return settings->exists() && settings->window()->visible(); }));
    const auto click_item = [&](const SettingsItem& item) {
        auto rect = settings->item_rect(item);
        auto height = settings->window()->client_height();
        if (rect.bottom > height - 8 || rect.top < 8) {
            settings->scroll_to(settings->scroll_position() + rect.top - height / 2);
            (void)settings->window()->render();
            rect = settings->item_rect(item);
        }
        ASSERT_FALSE(rect.empty()) << settings->element_id(item);
        platform::click_at(*settings->window(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    };
    ASSERT_TRUE(until([&] { return !settings->item_rect({item_kind::general_update_now, -1, -1}).empty(); }));
    click_item({item_kind::general_update_now, -1, -1});
    ASSERT_TRUE(until([&] {
        return main_->notice().text == "Couldn't start the update: " + package.string() + ": not an update package";
    })) << main_->notice().text;
    EXPECT_EQ(main_->notice().error, 1);
    EXPECT_TRUE(main_->native()->visible());
    EXPECT_FALSE(main_->uninstall_after_quit());

    // The failed start brought the main window forward; the settings window comes back on top.
    settings->show();
    ASSERT_TRUE(until([&] { return settings->window()->has_focus(); }));
    click_item({item_kind::general_remove, -1, -1});
    ASSERT_TRUE(until([&] { return main_->destroyed(); }))
        << main_->uninstall_after_quit() << main_->native()->visible() << (main_->settings_window() != nullptr)
        << " notice " << main_->notice().text;
    EXPECT_TRUE(main_->uninstall_after_quit());
    main_.reset();
}

// A second start with --uninstall hands the removal to the running window, which quits (stopping
// the service) so that the uninstall screens follow; backup paths it can't take were ignored
// before it, without a dialog.
TEST_F(MainWindowService, ASecondStartWithUninstallBeginsTheRemoval)
{
    start_service();
    add_project("shop", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));
    std::optional<test::DialogAnswerer> answerer;
    answerer.emplace(*main_,
                     [](platform::DialogHost& dialog) { platform::press_key(*dialog.window(), platform::VK_ESCAPE); });
    const std::string with_zero("shop\0.zip", 9);
    for (const std::string& path : {with_zero, std::string(32768 - 4, 'a') + ".zip"}) {
        std::string error;
        ASSERT_TRUE(test::kept(platform::send_handover(service_->instance(), {HandoverBackup, path}), error)) << error;
    }

    core::ProcessRequest request;
    request.program = ZEPHRAKON_BUILD_DIR "/bin/Zephrakon";
    request.args = {"--uninstall"};
    std::string error;
    auto second = test::kept(core::start_process(request), error).value_or(nullptr);
    ASSERT_TRUE(second) << error;
    std::optional<std::uint32_t> code;
    ASSERT_TRUE(until([&] { return (code = second->wait(std::chrono::milliseconds(0))).has_value(); }));
    EXPECT_EQ(*code, 0u);
    ASSERT_TRUE(until([this] { return main_->destroyed(); }))
        << main_->uninstall_after_quit() << " notice " << main_->notice().text;
    EXPECT_TRUE(main_->uninstall_after_quit());
    EXPECT_FALSE(answerer->answered());
    answerer.reset();
    EXPECT_TRUE(service_->wait_exit(std::chrono::seconds(30)).has_value());
    main_.reset();
}

// A quit asked while a backup's question or job dialog shows waits for the job: it is neither
// dropped nor carried out under the job (stopping the service would end it half done).
TEST_F(MainWindowService, AQuitDuringABackupWaitsUntilTheJobHasEnded)
{
    start_service();
    add_project("shop", false);
    (void)temp_.write("sites/shop/index.php", "<?php echo 'shop';");
    open_window();
    ASSERT_TRUE(until([this] { return row_of("shop") != nullptr; }));

    const fs::path folder = backups_folder("shop");
    ASSERT_FALSE(folder.empty());
    bool shown_meanwhile = false;
    bool service_meanwhile = false;
    std::string notice_meanwhile;
    test::DialogAnswerer answerer(*main_, [&](platform::DialogHost& dialog) {
        main_->quit();
        shown_meanwhile = main_->native()->visible();
        service_meanwhile = !service_->ended();
        notice_meanwhile = main_->notice().text;
        platform::press_key(*dialog.window(), platform::VK_RETURN);
    });
    main_->back_up_project("shop");
    ASSERT_TRUE(until([&] { return answerer.answered() && !main_->native()->visible(); })) << main_->notice().text;
    EXPECT_TRUE(shown_meanwhile);
    EXPECT_TRUE(service_meanwhile);
    EXPECT_EQ(notice_meanwhile, "Zephrakon quits once the job has ended or is cancelled.");
    // The job ran to its end before the quit: its notice came, and the file is whole.
    ASSERT_TRUE(main_->notice().text.starts_with("Backed up shop\n")) << main_->notice().text;
    EXPECT_EQ(zip_files(folder).size(), 1u);
    EXPECT_TRUE(service_->wait_exit(30s).has_value());
}

TEST_F(MainWindowService, MakesANewProjectWithTheWizardFromABuiltInTemplate)
{
    for (const char* name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        environment_.unset(name);
    ASSERT_NO_FATAL_FAILURE(start_with_feed("nginx", "nginx"));
    const auto http = http_port_;
    add_project("blog", false);  // a listed project: the first-run page stays away
    open_window();
    ASSERT_TRUE(until([this] { return row_of("blog") != nullptr; }));
    // Room for a row of template cards. The window starts taller than 600, so only the new width
    // tells that the resize has landed: a click read from the old layout would miss the button.
    main_->native()->resize(1000, 700);
    ASSERT_TRUE(until([this] { return main_->metrics().width == 1000 && main_->metrics().height == 700; }))
        << main_->metrics().width << "x" << main_->metrics().height;

    // "+ New project" opens the wizard on its template cards; the static site is chosen by a click.
    auto button = new_button_rect(main_->metrics());
    platform::click_at(*main_->native(), (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ASSERT_TRUE(until([this] { return main_->wizard().open() && !main_->wizard().layout().cards.empty(); }))
        << main_->wizard().open() << " loaded " << main_->snapshot().templates_loaded << " error "
        << main_->snapshot().templates_error << " templates " << main_->snapshot().templates.size();
    const auto& templates = main_->wizard().flow().templates();
    auto found = std::find_if(templates.begin(), templates.end(), [](const auto& t) { return t.id == "static-site"; });
    ASSERT_NE(found, templates.end());
    auto index = static_cast<std::size_t>(found - templates.begin());
    ASSERT_LT(index, main_->wizard().layout().cards.size());
    auto card = main_->wizard().layout().cards[index];
    platform::click_at(*main_->native(), (card.left + card.right) / 2, (card.top + card.bottom) / 2);
    ASSERT_TRUE(until([&] { return main_->wizard().flow().state().card == index; }));

    // Enter goes on with the proposed name into the service's projects folder; the static site
    // has no versions, so Create is next.
    platform::press_key(*main_->native(), platform::VK_RETURN);
    ASSERT_TRUE(until([this] { return main_->wizard().flow().state().step == window::WizardStep::name_and_folder; }));
    EXPECT_EQ(main_->wizard().layout().primary_text, UiTextId::create);
    EXPECT_EQ(main_->wizard().name_text(), "static-site");
    EXPECT_EQ(main_->wizard().flow().state().folder, (temp_.path() / "home/Zephrakon/projects").string());
    auto create = main_->wizard().layout().primary;
    platform::click_at(*main_->native(), (create.left + create.right) / 2, (create.top + create.bottom) / 2);
    // The job installs nginx from the feed first, then makes the project.
    ASSERT_TRUE(until([this] { return main_->snapshot().create_job.state == "done"; }))
        << main_->snapshot().create_job.state << " " << main_->snapshot().create_job.error << " name '"
        << main_->wizard().flow().state().name << "' notice " << main_->notice().text;

    // "Open project" closes the wizard and selects the new project in the list.
    auto open = main_->wizard().layout().primary;
    EXPECT_EQ(main_->wizard().layout().primary_text, UiTextId::open_project);
    platform::click_at(*main_->native(), (open.left + open.right) / 2, (open.top + open.bottom) / 2);
    ASSERT_TRUE(until([this] { return !main_->wizard().open() && row_of("static-site") != nullptr; }));
    EXPECT_EQ(main_->selected_name(), "static-site");

    // The new project answers at its address with the template's page.
    std::string page;
    EXPECT_TRUE(until([&] {
        page = test::http_page("static-site", http, 5);
        return page.find("<h1>Static site</h1>") != std::string::npos;
    })) << page;
}

// With only PHP 8.2 to be had (installed, and all the list offers), the PHP template's defaults
// make a working project although the template asks for a newer PHP; the name field takes only
// name characters; and the next wizard of the same run still offers Back on its later steps.
TEST_F(MainWindowService, TheWizardsDefaultsMakeAPhpProjectAndTheNextWizardHasBack)
{
    ASSERT_NO_FATAL_FAILURE(start_with_feed("nginx,php", "nginx and php8.2-cgi"));
    const auto http = http_port_;
    ASSERT_TRUE(call("runtimes.list", {{"refresh", true}}).contains("list")) << "no runtime list from the feed";
    const auto job = call("runtimes.install", {{"name", "php"}, {"version", "8.2"}}).value("job", 0);
    ASSERT_NE(job, 0);
    std::string state;
    ASSERT_TRUE(loop_->run_until(
        [&] {
            state = call("jobs.get", {{"id", job}}).value("state", "");
            return state == "done" || state == "failed" || state == "cancelled";
        },
        60s));
    ASSERT_EQ(state, "done");
    add_project("blog", false);
    open_window();
    ASSERT_TRUE(until([this] { return row_of("blog") != nullptr; }));
    main_->native()->resize(1000, 700);
    ASSERT_TRUE(until([this] { return main_->metrics().width == 1000 && main_->metrics().height == 700; }));
    const auto& flow = main_->wizard().flow();
    const auto open_on = [&](const char* id) {
        main_->native()->focus();
        platform::press_key(*main_->native(), 'N', platform::KeyModifier::control);
        ASSERT_TRUE(until([&] { return main_->wizard().open() && !main_->wizard().layout().cards.empty(); }));
        const auto& templates = flow.templates();
        auto found = std::find_if(templates.begin(), templates.end(), [&](const auto& t) { return t.id == id; });
        ASSERT_NE(found, templates.end());
        auto index = static_cast<std::size_t>(found - templates.begin());
        ASSERT_LT(index, main_->wizard().layout().cards.size());
        auto card = main_->wizard().layout().cards[index];
        platform::click_at(*main_->native(), (card.left + card.right) / 2, (card.top + card.bottom) / 2);
        ASSERT_TRUE(until([&] { return flow.state().card == index; }));
        platform::press_key(*main_->native(), platform::VK_RETURN);
        ASSERT_TRUE(until([&] { return flow.state().step == WizardStep::name_and_folder; }));
    };

    ASSERT_NO_FATAL_FAILURE(open_on("php-app"));
    // Later snapshots (here: another project turns up) carry no runtime list of their own.
    add_project("other", false);
    ASSERT_TRUE(until([this] {
        const auto& projects = main_->snapshot().projects;
        return std::any_of(projects.begin(), projects.end(), [](const auto& p) { return p.name == "other"; });
    }));
    main_->wizard().set_name_text("");
    main_->wizard().focus_name_field();
    platform::type_text(*main_->native(), "My Shop!");
    EXPECT_EQ(main_->wizard().name_text(), "myshop");
    platform::press_key(*main_->native(), platform::VK_RETURN);
    ASSERT_TRUE(until([&] { return flow.state().step == WizardStep::versions; }));
    ASSERT_FALSE(flow.state().menus.empty());
    const auto& php = flow.state().menus[0];
    ASSERT_LT(flow.shown_pick(0), php.choices.size());
    EXPECT_EQ(php.choices[flow.shown_pick(0)].label, "8.2");
    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_RETURN);  // Create, with the defaults
    ASSERT_TRUE(until([this] { return main_->snapshot().create_job.ended; }))
        << main_->snapshot().create_job.state << " " << main_->snapshot().create_job.error;
    ASSERT_EQ(main_->snapshot().create_job.state, "done") << main_->snapshot().create_job.error;
    auto open = main_->wizard().layout().primary;
    platform::click_at(*main_->native(), (open.left + open.right) / 2, (open.top + open.bottom) / 2);
    ASSERT_TRUE(until([this] { return !main_->wizard().open() && row_of("myshop") != nullptr; }));
    std::string page;
    EXPECT_TRUE(until([&] {
        page = test::http_page("myshop", http, 5);
        return page.find("Running on PHP 8.2") != std::string::npos;
    })) << page;

    // The same run's next wizard: Back on the name step and on the Versions step.
    ASSERT_NO_FATAL_FAILURE(open_on("php-app"));
    EXPECT_FALSE(main_->wizard().layout().back.empty());
    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_RETURN);
    ASSERT_TRUE(until([&] { return flow.state().step == WizardStep::versions; }));
    EXPECT_FALSE(main_->wizard().layout().back.empty());
    auto back = main_->wizard().layout().back;
    platform::click_at(*main_->native(), (back.left + back.right) / 2, (back.top + back.bottom) / 2);
    EXPECT_TRUE(until([&] { return flow.state().step == WizardStep::name_and_folder; }));
}

}  // namespace
}  // namespace zephrakon::window
