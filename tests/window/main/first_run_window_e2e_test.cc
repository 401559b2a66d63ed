// A new user's first start under Xvfb against a real zephrakond and the local runtime feed: the
// first-run page opens, downloads what is picked with its progress rows, adds the certificate
// authority to Chromium's and a Firefox profile's databases, and once finished the next start
// opens on the list; and the update bar while the feed offers a newer Zephrakon.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "platform/ui/synthetic_input.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/service_process.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/window/main/window_service_test.h"
#include "window/firstrun/first_run_layout.h"
#include "window/main/main_layout.h"
#include "window/main/main_window.h"
#include "window/projects/missing_runtimes.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class FirstRunWindow : public test::WindowServiceTest<test::DisplayTest> {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        if (test::run_shell_command("command -v certutil").exit_code != 0)
            FAIL() << test::missing_package("libnss3-tools");
        use_private_instance("firstrun");
    }

    void start(const test::RuntimeFeed& feed) { ASSERT_NO_FATAL_FAILURE(start_service(feed.environment())); }

    // The service on a feed that offers nginx alone.
    void start_with_nginx_feed()
    {
        test::RuntimeFeed::Options options;
        options.runtimes = "nginx";
        std::string error;
        feed_ = test::RuntimeFeed::start(options, error);
        ASSERT_NE(feed_, nullptr) << error;
        start(*feed_);
    }

    void open_window() { ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, read_window_prefs(data()))); }

    // Not a new user: the window opens on the list (with the bar when an update is offered).
    void open_window_on_the_list()
    {
        fs::create_directories(temp_.path() / "data");
        WindowSettings settings;
        settings.first_run_done = true;
        std::string error;
        std::string kept;
        ASSERT_TRUE(test::kept(write_window_prefs(temp_.path() / "data", settings, kept), error)) << error;
        open_window();
        ASSERT_TRUE(until([this] { return main_->snapshot().state == ConnectionState::connected; }));
    }

    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 120s)
    {
        return loop_->run_until(
            [&] {
                (void)main_->native()->render();
                return done();
            },
            limit);
    }

    [[nodiscard]] FirstRunPage& page() { return main_->first_run().page(); }
    [[nodiscard]] const FirstRunLayout& layout() { return page().state().layout; }

    void click(const Rect& rect)
    {
        ASSERT_FALSE(rect.empty());
        platform::click_at(*main_->native(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // A Firefox profile with a fresh database, listed in the classic profiles.ini.
    fs::path add_firefox_profile()
    {
        const fs::path folder = home() / ".mozilla/firefox/first.default";
        fs::create_directories(folder);
        std::ofstream(home() / ".mozilla/firefox/profiles.ini")
            << "[Profile0]\nName=first\nIsRelative=1\nPath=first.default\n";
        auto made = test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + folder.string()) +
                                            " --empty-password");
        EXPECT_EQ(made.exit_code, 0) << made.output;
        return folder;
    }

    bool holds_authority(const fs::path& folder)
    {
        auto listing = test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + folder.string()));
        return listing.output.find("Zephrakon local CA") != std::string::npos &&
            listing.output.find("C,,") != std::string::npos;
    }

    std::unique_ptr<test::RuntimeFeed> feed_;
};

TEST_F(FirstRunWindow, ANewUserDownloadsTrustsAndNextStartsOnTheList)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    // The feed packs Debian's own builds, whose series (PHP 8.2, MariaDB 10.11) aren't the ones the
    // page prefers: it offers them all the same.
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx,composer,php,mariadb";
    options.rate = 16'000'000;
    std::string error;
    auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    const std::pair<const char*, const char*> packages[] = {
        {"nginx", "nginx"}, {"php", "php8.2-cli and php8.2-cgi"}, {"mariadb", "mariadb-server"}};
    for (const auto& [name, package] : packages)
        if (!feed->find(name))
            FAIL() << test::missing_package(package);
    const fs::path firefox = add_firefox_profile();
    start(*feed);
    open_window();
    ASSERT_TRUE(until([this] { return page().open(); }));
    ASSERT_TRUE(until([this] { return !layout().primary.empty(); }));
    click(layout().primary);
    ASSERT_TRUE(until([this] { return page().state().list_state == RuntimeListState::shown; }));
    const std::vector<RuntimeChoice>& choices = page().state().choices;
    ASSERT_EQ(choices.size(), 4u);
    const char* names[] = {"php", "mariadb", "composer", "nginx"};
    for (std::size_t index = 0; index < choices.size(); ++index) {
        SCOPED_TRACE(names[index]);
        EXPECT_EQ(choices[index].name, names[index]);
        EXPECT_EQ(choices[index].version, feed->find(names[index])->version);
        EXPECT_TRUE(choices[index].default_tick);
    }
    EXPECT_EQ(choices[0].label, "PHP " + version_series("php", choices[0].version));
    EXPECT_EQ(choices[1].label, "MariaDB " + version_series("mariadb", choices[1].version));
    EXPECT_TRUE(choices[3].required);
    ASSERT_TRUE(until([this] { return layout().primary_text == UiTextId::download_continue; }));
    click(layout().primary);
    ASSERT_TRUE(until([this] { return page().state().downloads_started; }));
    std::vector<DownloadRow> rows = page().download_states();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].name, "nginx");
    EXPECT_EQ(rows[1].name, "php");
    EXPECT_EQ(rows[2].name, "mariadb");
    EXPECT_EQ(rows[3].name, "composer");
    ASSERT_TRUE(until([this] {
        std::vector<DownloadRow> now = page().download_states();
        return download_counts(now).ready == 4;
    }));
    const json listed = call("runtimes.list", json::object());
    for (const char* name : {"php", "mariadb"}) {
        SCOPED_TRACE(name);
        const auto installed = std::find_if(listed["installed"].begin(), listed["installed"].end(),
                                            [&](const json& entry) { return entry.value("name", "") == name; });
        ASSERT_NE(installed, listed["installed"].end()) << listed.dump();
        EXPECT_EQ(installed->value("version", ""), feed->find(name)->version);
    }
    ASSERT_TRUE(until([this] { return page().state().ca_state == CaStepState::trusted; })) << page().state().ca_error;
    EXPECT_EQ(ca_trust_text(page().state().ca_state, "", page().state().ca_browsers, UiLanguage::english),
              "Added to Chromium, Firefox. Projects open at https://name.localhost.");
    EXPECT_TRUE(holds_authority(home() / ".pki/nssdb"));
    EXPECT_TRUE(holds_authority(firefox));

    click(layout().primary);
    ASSERT_TRUE(until([this] { return page().state().step == 2 && !layout().primary.empty(); }));
    EXPECT_EQ(layout().primary_text, UiTextId::go_zephrakon);
    // The folder the picker would answer goes to the service as "Change…" sends it.
    const fs::path sites = home() / "Sites";
    fs::create_directories(sites);
    FirstRunState& state = page().state();
    state.pending_folder = sites.string();
    state.folders_request = main_->first_run().change_projects_folder(state.pending_folder);
    ASSERT_NE(state.folders_request, 0u);
    ASSERT_TRUE(until([this] { return page().state().folders_request == 0; }));
    EXPECT_EQ(page().state().projects_folder, sites.string());
    EXPECT_EQ(page().folder_text(), sites.string());
    EXPECT_EQ(call("folders.get", json::object()).value("projects_dir", ""), sites.string());
    click(layout().primary);
    ASSERT_TRUE(until([this] { return !page().open(); }));
    EXPECT_TRUE(read_window_prefs(temp_.path() / "data").first_run_done);

    close_window();
    open_window();
    ASSERT_TRUE(until([this] { return main_->snapshot().state == ConnectionState::connected; }));
    ASSERT_TRUE(until([this] { return page().state().decided; }));
    EXPECT_FALSE(page().open());
}

TEST_F(FirstRunWindow, TheUpdateBarFollowsTheDownloadOfANewerVersion)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    // A package big enough for the bar to show its progress for a few seconds at the feed's rate.
    const fs::path package = temp_.path() / "Zephrakon-0.2.0-x64.zpk";
    ASSERT_TRUE(test::write_update_package(package, "0.2.0"));
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    options.app_version = "0.2.0";
    options.app_package = package;
    options.rate = 200'000;
    std::string error;
    auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    start(*feed);
    ASSERT_NO_FATAL_FAILURE(open_window_on_the_list());
    (void)call("updates.check", json::object());
    UpdateBar& bar = main_->update_bar();
    bool saw_estimate = false;
    ASSERT_TRUE(until([&] {
        if (bar.mode() == UpdateBarMode::downloading &&
            bar.texts(UiLanguage::english).detail.find("left") != std::string::npos)
            saw_estimate = true;
        return bar.mode() == UpdateBarMode::ready;
    }));
    EXPECT_TRUE(saw_estimate) << feed->app().dump();
    EXPECT_EQ(bar.texts(UiLanguage::english).title, "Zephrakon 0.2.0 is ready");
    ASSERT_FALSE(bar.layout().later.empty());
    EXPECT_FALSE(bar.layout().now.empty());
    // Shift+Tab from the list reaches the bar's last button; Escape leaves it.
    ASSERT_TRUE(bar.focus(true));
    EXPECT_EQ(bar.focused(), UpdateButton::now);
    platform::press_key(*main_->native(), platform::VK_ESCAPE);
    ASSERT_TRUE(until([&] { return bar.focused() == UpdateButton::none; }));
    EXPECT_FALSE(main_->shared_card_focused());
    // Without projects, Tab past the last button goes on to the Shared sites card.
    ASSERT_TRUE(until([this] { return !main_->shared_card().card.empty(); }));
    ASSERT_TRUE(main_->snapshot().projects.empty());
    ASSERT_TRUE(bar.focus(true));
    platform::press_key(*main_->native(), platform::VK_TAB);
    ASSERT_TRUE(until([&] { return main_->shared_card_focused(); }));
    EXPECT_EQ(bar.focused(), UpdateButton::none);
    // On a new install too, Tab from the search line reaches the bar first and goes on along it
    // to Update now.
    main_->search_box().control()->focus();
    platform::press_key(*main_->native(), platform::VK_TAB);
    ASSERT_TRUE(until([&] { return bar.focused() != UpdateButton::none; }));
    for (int press = 0; press < 3 && bar.focused() != UpdateButton::now; ++press) {
        platform::press_key(*main_->native(), platform::VK_TAB);
        ASSERT_TRUE(until([&] { return bar.focused() != UpdateButton::none; }));
    }
    EXPECT_EQ(bar.focused(), UpdateButton::now);
    EXPECT_EQ(main_->access().element_tree()->focused_id, "update/now");
    click(bar.layout().later);
    ASSERT_TRUE(until([&] { return bar.mode() == UpdateBarMode::hidden; }));
    EXPECT_EQ(bar.later()->version, "0.2.0");
}

// A version that becomes ready while the new-project wizard has the window isn't told behind it:
// the bar (and its announcement) waits until the wizard has closed.
TEST_F(FirstRunWindow, AnUpdateReadyBehindTheWizardIsToldOnceTheWizardCloses)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    options.app_version = "0.2.0";
    std::string error;
    auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    start(*feed);
    ASSERT_NO_FATAL_FAILURE(open_window_on_the_list());
    main_->open_wizard();
    ASSERT_TRUE(main_->wizard().open());
    (void)call("updates.check", json::object());
    UpdateBar& bar = main_->update_bar();
    ASSERT_TRUE(until([this] { return main_->snapshot().update.state == client::UpdateState::ready; }));
    EXPECT_EQ(bar.mode(), UpdateBarMode::hidden);
    main_->wizard().flow().close();
    ASSERT_TRUE(until([&] { return bar.mode() == UpdateBarMode::ready; }));
    EXPECT_FALSE(bar.layout().now.empty());
}

TEST_F(FirstRunWindow, TheConnectionBannerLiesOverThePageAndItsClickTriesToStartTheService)
{
    ASSERT_NO_FATAL_FAILURE(start_with_nginx_feed());
    open_window();
    ASSERT_TRUE(until([this] { return page().open() && !layout().rail.empty(); }));
    const MainMetrics& m = main_->metrics();
    EXPECT_TRUE(main_->first_run().banner_rect().empty());
    EXPECT_EQ(layout().rail.top, m.s(20));
    (void)call("quit", json::object());
    ASSERT_TRUE(service_->wait_exit(10s));
    const std::string stopped = "Zephrakon isn't running. Click here to start it.";
    ASSERT_TRUE(until([&] { return main_->banner().text == stopped && layout().rail.top > m.s(20); }));
    const Rect banner = main_->first_run().banner_rect();
    EXPECT_EQ(banner, (Rect{m.s(20), m.s(8), m.width - m.s(20), m.s(40)}));
    EXPECT_EQ(banner, first_run_banner_rect(m));
    // The rail moves down under it, and a reader finds it before the page.
    EXPECT_EQ(layout().rail.top, banner.bottom + m.s(12));
    main_->access().mark_stale();
    const access::ElementTree& tree = *main_->access().element_tree();
    EXPECT_EQ(tree.child_ids(-1), (std::vector<std::string>{"status", "first-run"}));
    const access::UiElement& status = tree.elements()[static_cast<std::size_t>(tree.index_of("status"))];
    EXPECT_EQ(status.name, stopped);
    EXPECT_EQ(status.accelerator, "F5");
    EXPECT_EQ(status.rect, banner);
    // The click asks the worker to start the service; the test's program has no zephrakond
    // beside it, so the try ends in the banner's failure text, still over the page.
    click(banner);
    ASSERT_TRUE(until([&] { return main_->snapshot().state == ConnectionState::start_failed; }));
    EXPECT_EQ(main_->banner().text, "Zephrakon didn't start: zephrakond wasn't found next to this program");
    EXPECT_TRUE(page().open());
}

// On a window of the lowest height the page runs under its footer: each Tab stop lies inside the
// view (or the footer) once focused, on the Language and the Ready step, and the page's scroll
// bar shows and follows the wheel. A screen reader's focus request scrolls as Tab does.
TEST_F(FirstRunWindow, OnAShortWindowEveryTabStopIsInViewAndTheBarFollowsTheWheel)
{
    ASSERT_NO_FATAL_FAILURE(start_with_nginx_feed());
    open_window();
    main_->native()->resize(700, 380);
    ASSERT_TRUE(until([this] {
        return page().open() && main_->native()->client_height() <= 380 && !layout().primary.empty() &&
            layout().page.bottom == main_->native()->client_height();
    }));
    main_->native()->focus();
    const auto tab_through = [this](const char* step) {
        SCOPED_TRACE(step);
        const std::size_t stops = page().controls().size();
        ASSERT_GT(stops, 2u);
        for (std::size_t press = 0; press < stops; ++press) {
            const int before = page().focus_index();
            platform::press_key(*main_->native(), platform::VK_TAB);
            ASSERT_TRUE(until([&] {
                return page().focus_index() >= 0 && page().focus_index() != before &&
                    layout().scroll == page().state().scroll;
            }));
            const FirstRunTarget focus = page().state().focus;
            SCOPED_TRACE(static_cast<int>(focus.kind) * 10 + focus.index);
            const Rect rect = first_run_item_rect(layout(), focus);
            ASSERT_FALSE(rect.empty());
            const Rect& room = rect.top >= layout().footer.top ? layout().footer : layout().view;
            EXPECT_GE(rect.top, room.top);
            EXPECT_LE(rect.bottom, room.bottom);
        }
    };
    ASSERT_GT(layout().content_height, layout().view.height()) << "the window is too high to test scrolling";
    // A screen reader's focus request brings the last language into view and chooses nothing.
    main_->access().queue_action("first-run/lang/3", access::ElementAction::focus);
    main_->access().run_actions();
    ASSERT_TRUE(until([this] {
        return page().state().focus == FirstRunTarget{FirstRunItem::language, 3} && page().state().scroll > 0 &&
            layout().scroll == page().state().scroll;
    }));
    EXPECT_LE(layout().rows[3].bottom, layout().view.bottom);
    EXPECT_EQ(main_->settings().language, LanguageChoice::system);
    EXPECT_EQ(main_->language(), UiLanguage::english);
    page().state().focus = {};
    tab_through("Language");
    page().click({FirstRunItem::primary, -1});
    page().click({FirstRunItem::without, -1});
    ASSERT_TRUE(until([this] { return page().state().step == 2 && !layout().add_card.empty(); }));
    tab_through("Ready");

    // The bar lies at the view's right edge, its thumb drawn where the geometry puts it.
    page().scroll_to(0);
    ASSERT_TRUE(until([this] { return layout().scroll == 0; }));
    const ScrollBar& bar = main_->first_run().scroll_bar();
    ASSERT_TRUE(bar.geometry().scrollable());
    EXPECT_EQ(bar.geometry().track_top, layout().view.top);
    EXPECT_EQ(bar.geometry().track_bottom, layout().view.bottom);
    const auto thumb_colour = [&] {
        const auto picture = main_->native()->render();
        EXPECT_TRUE(picture.has_value());
        const int middle = scroll_thumb(bar.geometry(), bar.position()) + bar.geometry().thumb_length() / 2;
        return picture ? picture->pixel(layout().view.right - main_->metrics().s(4), middle) & 0xFFFFFF : 0u;
    };
    const std::uint32_t idle = theme_palette(main_->dark())[18];
    EXPECT_EQ(thumb_colour(), idle);
    const int top_thumb = scroll_thumb(bar.geometry(), bar.position());
    const auto notch_down = static_cast<std::uint16_t>(static_cast<std::int16_t>(-120));
    (void)main_->window_proc(*main_->native(), platform::WM_MOUSEWHEEL, std::uint64_t{notch_down} << 16,
                             platform::make_point(0, 0));
    ASSERT_TRUE(until([&] { return bar.position() > 0; }));
    EXPECT_EQ(page().state().scroll,
              std::min(main_->metrics().s(48), layout().content_height - layout().view.height()));
    EXPECT_EQ(bar.position(), page().state().scroll);
    EXPECT_GT(scroll_thumb(bar.geometry(), bar.position()), top_thumb);
    EXPECT_EQ(thumb_colour(), idle);
}

// A notice shown on the page floats 12 above its footer, whose buttons stay clear.
TEST_F(FirstRunWindow, ANoticeOnThePageStaysAboveItsFooter)
{
    ASSERT_NO_FATAL_FAILURE(start_with_nginx_feed());
    open_window();
    ASSERT_TRUE(until([this] { return page().open() && !layout().primary.empty(); }));
    main_->show_notice("Couldn't save the setting: the disk is full", true);
    ASSERT_TRUE(until([this] { return main_->toast().shown() && !main_->toast_layout().window.empty(); }));
    EXPECT_EQ(main_->toast_layout().window.bottom, layout().view.bottom - main_->metrics().s(12));
    EXPECT_LE(main_->toast_layout().window.bottom, layout().footer.top);
}

TEST_F(FirstRunWindow, OpeningThePageClosesTheProjectPanelAndTheWizard)
{
    ASSERT_NO_FATAL_FAILURE(start_with_nginx_feed());
    const fs::path folder = temp_.path() / "sites" / "blog";
    fs::create_directories(folder);
    std::ofstream(folder / "index.html") << "<h1>Blog</h1>\n";
    ASSERT_EQ(call("projects.add", {{"path", folder.string()}}).value("name", ""), "blog");
    open_window();
    ASSERT_TRUE(until([this] { return page().state().decided && main_->snapshot().projects.size() == 1; }));
    ASSERT_FALSE(page().open());
    ASSERT_TRUE(main_->select_project("blog"));
    ASSERT_EQ(main_->selected_name(), "blog");
    page().open_page(UiLanguage::english);
    EXPECT_EQ(main_->selected_name(), "");
    ASSERT_TRUE(until([this] { return !layout().primary.empty(); }));
    EXPECT_TRUE(main_->panel_layout().panel.empty());
    // "Create your first project" ends the page in the wizard, which the page closes again.
    page().click({FirstRunItem::create, -1});
    EXPECT_FALSE(page().open());
    ASSERT_TRUE(main_->wizard().open());
    page().open_page(UiLanguage::english);
    EXPECT_FALSE(main_->wizard().open());
}

}  // namespace
}  // namespace zephrakon::window
