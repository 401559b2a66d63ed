// The settings window against a real zephrakond and the local runtime feed, under Xvfb: opened by
// the settings button and by Ctrl+, from the list and from the search line; a language change makes both windows again
// mirrored in Arabic and back; the theme; start when I log in writing and removing the autostart
// entry; a runtime downloaded with its progress and removed again; the Folders page's sizes and
// its clean-up of old logs; shared sites switched on with a www folder, whose folder then opens at
// its address. The Ports and HTTPS page moves the web front to two typed ports, where the shared
// sites then answer. The Database page changes a MariaDB setting behind its leave question and
// root's password, which then logs in, and leaves no copy of either password behind. The Apache page switches a module
// on for a project that Apache serves.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "core/net/http_probe.h"
#include "platform/ui/questions.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/debian_mariadb.h"
#include "tests/support/environment_guard.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"
#include "tests/support/zeph_run.h"
#include "tests/window/main/window_service_test.h"
#include "window/main/main_window.h"
#include "window/projects/project_rules.h"
#include "window/servers/apache_page.h"
#include "window/servers/database_page.h"
#include "window/servers/ports_page.h"
#include "window/settings/folders_page.h"
#include "window/settings/general_page.h"
#include "window/settings/runtimes_page.h"
#include "window/settings/shared_page.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class SettingsWindowService : public test::WindowServiceTest<test::DisplayTest> {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        use_private_instance("settings");
        environment_.set("ZEPHRAKON_THEME", "light");
    }

    bool until(const std::function<bool()>& done, std::chrono::seconds limit = 60s)
    {
        return loop_->run_until(
            [&] {
                (void)main_->native()->render();
                if (auto* settings = main_->settings_window(); settings && settings->exists())
                    (void)settings->window()->render();
                return done();
            },
            limit);
    }

    SettingsWindow* settings() { return main_->settings_window(); }

    // A click in the middle of an item, in the window's own pixels.
    void click(const SettingsItem& item)
    {
        auto rect = settings()->item_rect(item);
        ASSERT_FALSE(rect.empty()) << settings()->element_id(item);
        auto* window = settings()->window();
        auto x = (rect.left + rect.right) / 2;
        if (settings()->right_to_left())
            x = window->client_width() - 1 - x;
        platform::click_at(*window, x, (rect.top + rect.bottom) / 2);
    }

    // Scrolls the item into the window first: a click lands only on what shows.
    void click_shown(const SettingsItem& item)
    {
        auto rect = settings()->item_rect(item);
        auto height = settings()->window()->client_height();
        if (rect.bottom > height - 8 || rect.top < 8)
            settings()->scroll_to(settings()->scroll_position() + rect.top - height / 2);
        click(item);
    }

    // The main window past its first-run page, then the settings window by Ctrl+,.
    void open_settings()
    {
        WindowSettings preferences;
        preferences.first_run_done = true;
        ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, preferences));
        ASSERT_TRUE(until([this] { return main_->native()->visible() && main_->search_box().control(); }));
        main_->native()->focus();
        platform::press_key(*main_->native(), platform::VK_OEM_COMMA, platform::KeyModifier::control);
        ASSERT_TRUE(until([this] { return settings() && settings()->exists() && settings()->window()->visible(); }));
    }

    void open_page(std::uint8_t page)
    {
        click({item_kind::nav, page, -1});
        ASSERT_TRUE(until([&] { return settings()->current_page() == page; }));
    }

    // The local runtime feed with these runtimes; every one of them must be there.
    std::unique_ptr<test::RuntimeFeed> feed_of(const std::string& runtimes)
    {
        test::RuntimeFeed::Options options;
        options.runtimes = runtimes;
        std::string error;
        auto feed = test::RuntimeFeed::start(options, error);
        if (feed == nullptr) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        const std::pair<const char*, const char*> packages[] = {{"apache", "apache2"}, {"php", "php8.2-cgi"}};
        for (const auto& [runtime, package] : packages) {
            if (runtimes.find(runtime) != std::string::npos && !feed->find(runtime)) {
                ADD_FAILURE() << test::missing_package(package);
                return nullptr;
            }
        }
        return feed;
    }

    // A service, the settings window on Ports & HTTPS and the custom ports chosen, so that the two
    // port lines show.
    void show_port_lines(PortsPage*& ports)
    {
        start_service();
        ASSERT_NO_FATAL_FAILURE(open_settings());
        open_page(3);
        ports = dynamic_cast<PortsPage*>(settings()->page(3));
        ASSERT_NE(ports, nullptr);
        ASSERT_TRUE(until([&] { return ports->loaded(); }));
        click_shown({item_kind::ports_choice, -1, 3});
        ASSERT_TRUE(until(
            [&] { return ports->port_field(1)->control() != nullptr && ports->port_field(1)->control()->visible(); }));
    }

    void install(std::initializer_list<const char*> runtimes)
    {
        for (const char* runtime : runtimes) {
            const auto run = test::run_zeph(temp_.path(), temp_.path(), std::string("install ") + runtime);
            ASSERT_EQ(run.code, 0u) << run.out << run.err;
        }
    }
};

// The question on screen, answered from a timer of the main window (which runs while the question
// waits); its text is kept.
class QuestionAnswerer {
public:
    QuestionAnswerer(MainWindow& main, platform::QuestionAnswer answer)
        : main_(main)
    {
        main_.set_timer_hook([this, answer](std::uintptr_t id) {
            if (id != Timer)
                return false;
            if (auto text = platform::shown_question(); text && question_.empty()) {
                question_ = *text;
                main_.native()->kill_timer(Timer);
                (void)platform::answer_shown_question(answer);
            }
            return true;
        });
        main_.native()->set_timer(Timer, 100);
    }
    ~QuestionAnswerer() { main_.set_timer_hook({}); }
    [[nodiscard]] const std::string& question() const { return question_; }

private:
    static constexpr std::uintptr_t Timer = 78;
    MainWindow& main_;
    std::string question_;
};

TEST_F(SettingsWindowService, EveryPageDoesWhatItSays)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx,apache,php";
    options.rate = 4'000'000;
    std::string error;
    auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    if (!feed->find("apache"))
        FAIL() << test::missing_package("apache2");
    if (!feed->find("php"))
        FAIL() << test::missing_package("php8.2-cgi");
    start_service(feed->environment());
    // The first-run page has been through: the list shows.
    WindowSettings preferences;
    preferences.first_run_done = true;
    ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, preferences));
    ASSERT_TRUE(until([this] { return main_->native()->visible() && main_->search_box().control(); }));

    // The settings button, then Ctrl+, in the list.
    const auto button = window_pixels(main_->metrics(), settings_button_rect(main_->metrics()), false);
    platform::click_at(*main_->native(), (button.left + button.right) / 2, (button.top + button.bottom) / 2);
    ASSERT_TRUE(until([this] { return settings() && settings()->exists() && settings()->window()->visible(); }));
    settings()->destroy_window();
    ASSERT_TRUE(until([this] { return settings() == nullptr; }));
    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_OEM_COMMA, platform::KeyModifier::control);
    ASSERT_TRUE(until([this] { return settings() && settings()->exists() && settings()->window()->visible(); }));
    EXPECT_EQ(settings()->current_page(), 0);
    // And Ctrl+, from the search line.
    settings()->destroy_window();
    ASSERT_TRUE(until([this] { return settings() == nullptr; }));
    main_->search_box().control()->focus();
    platform::press_key(*main_->native(), platform::VK_OEM_COMMA, platform::KeyModifier::control);
    ASSERT_TRUE(until([this] { return settings() && settings()->exists() && settings()->window()->visible(); }));

    // Arabic: both windows come back mirrored, the settings window on General; then English again.
    click({item_kind::general_lang, -1, 2});
    ASSERT_TRUE(until([this] {
        return main_->language() == UiLanguage::arabic && settings() && settings()->exists() &&
            settings()->language() == UiLanguage::arabic;
    }));
    EXPECT_TRUE(settings()->right_to_left());
    // Screen readers get the title without its direction marks.
    EXPECT_EQ(settings()->window()->access_name(), "إعدادات Zephrakon");
    EXPECT_EQ(settings()->current_page(), 0);
    click({item_kind::general_lang, -1, 1});
    ASSERT_TRUE(until([this] {
        return main_->language() == UiLanguage::english && settings() && settings()->exists() &&
            settings()->language() == UiLanguage::english;
    }));
    EXPECT_FALSE(settings()->right_to_left());

    // The theme reaches both windows.
    click({item_kind::general_theme, -1, 2});
    ASSERT_TRUE(until([this] { return main_->dark() && settings()->dark(); }));
    click({item_kind::general_theme, -1, 1});
    ASSERT_TRUE(until([this] { return !main_->dark() && !settings()->dark(); }));

    // Start when I log in writes the entry and takes it away.
    const auto entry = temp_.path() / "home" / ".config" / "autostart" / ("zephrakon-" + instance_value_ + ".desktop");
    click_shown({item_kind::general_start, -1, -1});
    ASSERT_TRUE(until([&] { return fs::exists(entry); }));
    click_shown({item_kind::general_start, -1, -1});
    ASSERT_TRUE(until([&] { return !fs::exists(entry); }));

    // Runtimes: Apache downloads with its progress, then goes again.
    settings()->scroll_to(0);
    open_page(1);
    auto* runtimes = dynamic_cast<RuntimesPage*>(settings()->page(1));
    ASSERT_NE(runtimes, nullptr);
    auto apache = [&]() -> std::optional<SettingsItem> {
        for (const auto& item : settings()->focus_order()) {
            const auto* row = runtimes->row_of(item);
            if (row != nullptr && row->name == "apache")
                return item;
        }
        return std::nullopt;
    };
    // Nothing is fetched online until asked: Check for updates brings the feed's list.
    ASSERT_TRUE(until([&] { return runtimes->model().intro.find("There's no list") != std::string::npos; }));
    click({item_kind::runtimes_check, -1, -1});
    ASSERT_TRUE(until([&] { return apache().has_value(); }));
    EXPECT_EQ(runtimes->row_of(*apache())->action, RowAction::downloadable);
    click_shown(*apache());
    bool progress_seen = false;
    ASSERT_TRUE(until(
        [&] {
            const auto& snapshot = settings()->snapshot();
            progress_seen = progress_seen || !snapshot.downloads.empty() || !snapshot.download_texts.empty();
            auto item = apache();
            return item && runtimes->row_of(*item)->action == RowAction::removable;
        },
        180s));
    EXPECT_TRUE(progress_seen);
    EXPECT_TRUE(main_->snapshot().installed_runtimes.count("apache") != 0);
    {
        // Remove asks first; Cancel keeps the version.
        QuestionAnswerer answerer(*main_, platform::QuestionAnswer::cancel);
        click_shown(*apache());
        ASSERT_TRUE(until([&] { return !answerer.question().empty(); }));
        EXPECT_TRUE(answerer.question().starts_with("Remove Apache ")) << answerer.question();
    }
    EXPECT_EQ(runtimes->row_of(*apache())->action, RowAction::removable);
    {
        QuestionAnswerer answerer(*main_, platform::QuestionAnswer::first);
        click_shown(*apache());
        ASSERT_TRUE(until([&] { return !answerer.question().empty(); }));
    }
    ASSERT_TRUE(until(
        [&] {
            auto item = apache();
            return item && runtimes->row_of(*item)->action == RowAction::downloadable;
        },
        60s));
    // Its last version gone, nothing of Apache stays in the runtimes folder.
    EXPECT_FALSE(fs::exists(data() / "runtimes" / "apache"));

    // Folders: the sizes, and the old logs cleaned.
    const auto logs = temp_.path() / "data" / "web" / "logs";
    fs::create_directories(logs);
    std::ofstream(logs / "error.log.1") << std::string(4096, 'x');
    open_page(6);
    auto* folders = dynamic_cast<FoldersPage*>(settings()->page(6));
    ASSERT_TRUE(until([&] { return folders->folders() && !folders->loading(); }));
    EXPECT_GT(folders->folders()->data_bytes, 0u);
    EXPECT_GE(folders->folders()->logs_bytes, 4096u);
    click_shown({item_kind::folders_clear_logs, -1, -1});
    ASSERT_TRUE(until([&] { return !fs::exists(logs / "error.log.1"); }));
    ASSERT_TRUE(until([&] { return settings()->notice().text.rfind("Freed ", 0) == 0; }));

    // Shared sites: on with a www folder.
    const auto www = temp_.path() / "www";
    fs::create_directories(www / "hello");
    std::ofstream(www / "hello" / "index.html") << "hello from www";
    (void)call("shared.set", {{"dir", www.string()}});
    open_page(7);
    auto* shared = dynamic_cast<SharedSitesPage*>(settings()->page(7));
    ASSERT_TRUE(until([&] { return shared->shown_dir() == www.string(); }));
    click({item_kind::shared_switch, -1, -1});
    ASSERT_TRUE(until([&] { return settings()->snapshot().shared.on; }));
    EXPECT_TRUE(call("shared.get", json::object()).value("on", false));
    // With PHP and a web server there, the folder opens at the page's address.
    for (const char* runtime : {"install php", "install nginx"}) {
        const auto run = test::run_zeph(temp_.path(), temp_.path(), runtime);
        ASSERT_EQ(run.code, 0u) << run.out << run.err;
    }
    (void)call("shared.set", {{"web", "nginx"}});
    std::uint16_t port = 0;
    ASSERT_TRUE(until(
        [&] {
            const auto& address = settings()->snapshot().shared.address;
            auto colon = address.rfind(':');
            if (!is_localhost_root_url(address) || colon == std::string::npos)
                return false;
            port = static_cast<std::uint16_t>(std::stoi(address.substr(colon + 1)));
            return core::http_probe(port, "localhost", "/hello/", 2s).value_or("") == "hello from www";
        },
        180s))
        << settings()->snapshot().shared.address << " " << settings()->snapshot().shared.problem;
}

TEST_F(SettingsWindowService, TypedWebPortsMoveTheSitesThere)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    auto feed = feed_of("nginx,php");
    ASSERT_NE(feed, nullptr);
    start_service(feed->environment());
    ASSERT_NO_FATAL_FAILURE(install({"php", "nginx"}));
    const auto www = temp_.path() / "www";
    fs::create_directories(www / "hello");
    std::ofstream(www / "hello" / "index.html") << "hello from www";
    (void)call("shared.set", {{"dir", www.string()}, {"web", "nginx"}, {"on", true}});
    ASSERT_NO_FATAL_FAILURE(open_settings());
    open_page(3);
    auto* ports = dynamic_cast<PortsPage*>(settings()->page(3));
    ASSERT_NE(ports, nullptr);
    ASSERT_TRUE(until([&] { return ports->loaded(); }));

    const auto [http, https] = test::free_port_pair();
    ASSERT_NE(http, 0);
    click_shown({item_kind::ports_choice, -1, 3});
    ASSERT_TRUE(until([&] { return !settings()->item_rect({item_kind::ports_use, -1, -1}).empty(); }));
    ASSERT_NE(ports->port_field(0)->control(), nullptr);
    ports->port_field(0)->control()->set_text(std::to_string(http));
    ports->port_field(1)->control()->set_text(std::to_string(https));
    click_shown({item_kind::ports_use, -1, -1});
    ASSERT_TRUE(until([&] { return ports->settings() && ports->settings()->mode == "custom"; }))
        << settings()->notice().text;
    auto stored = call("web.settings.get", json::object());
    EXPECT_EQ(stored.value("http_port", 0), http);
    EXPECT_EQ(stored.value("https_port", 0), https);
    ASSERT_TRUE(until(
        [&, port = http] {
            return core::http_probe(port, "localhost", "/hello/", 2s).value_or("") == "hello from www";
        },
        180s))
        << call("web.settings.get", json::object()).dump();
}

// A keyboard user's way through the port lines: a click into a line puts the window's focus
// there, Tab and Shift+Tab leave the line for the next item and come back into the line with its
// text selected for typing over, and Escape in a line closes the window.
TEST_F(SettingsWindowService, TabLeavesAndEntersThePortLinesAndEscapeCloses)
{
    PortsPage* ports = nullptr;
    ASSERT_NO_FATAL_FAILURE(show_port_lines(ports));
    auto* http = ports->port_field(0)->control();
    auto* https = ports->port_field(1)->control();
    auto focused_kind = [this] {
        auto item = settings()->focused_item();
        return item ? item->kind : item_kind::none;
    };

    http->focus();  // as a click into the line gives it the keyboard
    ASSERT_TRUE(until([&] { return focused_kind() == item_kind::ports_http; }));
    platform::press_key(*settings()->window(), platform::VK_TAB);
    ASSERT_TRUE(until([&] { return focused_kind() == item_kind::ports_https && https->has_focus(); }));
    platform::type_text(*settings()->window(), "8090");
    EXPECT_EQ(https->text(), "8090");
    platform::press_key(*settings()->window(), platform::VK_TAB, platform::KeyModifier::shift);
    ASSERT_TRUE(until([&] { return focused_kind() == item_kind::ports_http && http->has_focus(); }));
    EXPECT_FALSE(https->has_focus());
    platform::press_key(*settings()->window(), platform::VK_ESCAPE);
    EXPECT_TRUE(until([&] { return settings() == nullptr || !settings()->exists(); }));
}

// Up and Down walk onto the port lines as Tab does: the keyboard goes into the line reached, its
// text selected for typing over, and the window's focus is on the line's item. Choosing "Other
// ports" has already put the keyboard into the http line; Shift+Tab goes back to the choice.
TEST_F(SettingsWindowService, UpAndDownOntoAPortLinePutTheKeyboardInTheLine)
{
    PortsPage* ports = nullptr;
    ASSERT_NO_FATAL_FAILURE(show_port_lines(ports));
    auto* http = ports->port_field(0)->control();
    auto* https = ports->port_field(1)->control();
    auto focused = [this](std::uint8_t kind) {
        auto item = settings()->focused_item();
        return item && item->kind == kind;
    };
    ASSERT_TRUE(until([&] { return focused(item_kind::ports_http) && http->has_focus(); }));
    platform::press_key(*settings()->window(), platform::VK_TAB, platform::KeyModifier::shift);
    ASSERT_TRUE(until([&] { return focused(item_kind::ports_choice) && !http->has_focus(); }));
    EXPECT_EQ(settings()->focused_item()->sub_index, 3);
    platform::press_key(*settings()->window(), platform::VK_DOWN);
    ASSERT_TRUE(until([&] { return focused(item_kind::ports_http) && http->has_focus(); }));
    platform::type_text(*settings()->window(), "8091");
    EXPECT_EQ(http->text(), "8091");
    // Inside a line Up and Down are the line's, as in any one-line field: the keyboard stays.
    for (auto key : {platform::VK_UP, platform::VK_DOWN}) {
        platform::press_key(*settings()->window(), key);
        settle();
        EXPECT_TRUE(focused(item_kind::ports_http) && http->has_focus()) << key;
    }
    // Leave the lines for the button after them, then come back up into the second line.
    platform::press_key(*settings()->window(), platform::VK_TAB);
    ASSERT_TRUE(until([&] { return focused(item_kind::ports_https) && https->has_focus(); }));
    platform::press_key(*settings()->window(), platform::VK_TAB);
    ASSERT_TRUE(until([&] { return focused(item_kind::ports_use) && !https->has_focus(); }));
    platform::press_key(*settings()->window(), platform::VK_UP);
    ASSERT_TRUE(until([&] { return focused(item_kind::ports_https) && https->has_focus(); }));
    platform::type_text(*settings()->window(), "8444");
    EXPECT_EQ(https->text(), "8444");
}

// A theme chosen while the window is open reaches the typed text of its lines: light text on the
// dark field, dark text on the light one.
TEST_F(SettingsWindowService, ALinesTextFollowsAThemeChosenWhileTheWindowIsOpen)
{
    PortsPage* ports = nullptr;
    ASSERT_NO_FATAL_FAILURE(show_port_lines(ports));
    auto* field = ports->port_field(0);
    field->control()->set_text("8888");
    auto extremes = [&] { return test::green_extremes(*settings()->window(), field->placed()); };
    for (const std::int64_t theme : {2, 1}) {
        SCOPED_TRACE(theme == 2 ? "dark" : "light");
        main_->on_settings_result(1, theme);
        ASSERT_TRUE(until([&] {
            auto [brightest, darkest] = extremes();
            return theme == 2 ? brightest > 0xC0 : darkest < 0x40;
        }));
    }
}

// Trust on Ports & HTTPS makes the certificate authority and adds it to the browsers' database
// (certutil, run and waited for by the window program), and Remove takes it out again.
TEST_F(SettingsWindowService, TrustAndRemoveChangeTheBrowsersCertificateDatabase)
{
    if (test::run_shell_command("command -v certutil").exit_code != 0)
        FAIL() << test::missing_package("libnss3-tools");
    const fs::path chromium = home() / ".pki/nssdb";
    fs::create_directories(chromium);
    const auto made = test::run_shell_command("certutil -N -d " + test::shell_quote("sql:" + chromium.string()) +
                                              " --empty-password");
    ASSERT_EQ(made.exit_code, 0) << made.output;
    const auto listed = [&] {
        return test::run_shell_command("certutil -L -d " + test::shell_quote("sql:" + chromium.string())).output;
    };
    start_service();
    ASSERT_NO_FATAL_FAILURE(open_settings());
    open_page(3);
    auto* ports = dynamic_cast<PortsPage*>(settings()->page(3));
    ASSERT_NE(ports, nullptr);
    ASSERT_TRUE(until([&] { return ports->loaded() && ports->outstanding() == 0; }));

    click_shown({item_kind::ports_trust, -1, -1});
    const std::string added(ui_text(UiLanguage::english, UiTextId::added_restart_browser_was_open));
    ASSERT_TRUE(until([&] { return settings()->notice().text == added; })) << settings()->notice().text;
    EXPECT_NE(listed().find("Zephrakon local CA"), std::string::npos) << listed();

    ASSERT_TRUE(until([&] { return ports->outstanding() == 0; }));
    click_shown({item_kind::ports_remove, -1, -1});
    const std::string removed(ui_text(UiLanguage::english, UiTextId::removed_from_browsers));
    ASSERT_TRUE(until([&] { return settings()->notice().text == removed; })) << settings()->notice().text;
    EXPECT_EQ(listed().find("Zephrakon local CA"), std::string::npos) << listed();
}

TEST_F(SettingsWindowService, TheDatabasePageChangesASettingAndRootsPassword)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    test::RuntimeFeed::Options options;
    options.runtimes = "mariadb";
    std::string error;
    auto feed = test::RuntimeFeed::start(options, error);
    ASSERT_NE(feed, nullptr) << error;
    const auto* mariadb = feed->find("mariadb");
    if (mariadb == nullptr)
        FAIL() << test::missing_package("mariadb-server");
    const auto series = mariadb->version.substr(0, mariadb->version.find('.', mariadb->version.find('.') + 1));
    start_service(feed->environment());
    const auto run = test::run_zeph(temp_.path(), temp_.path(), "install mariadb");
    ASSERT_EQ(run.code, 0u) << run.out << run.err;
    const auto shop = temp_.path() / "shop";
    fs::create_directories(shop);
    std::ofstream(shop / "zephrakon.json") << "{\"database\": \"mariadb-" << series << "\"}\n";
    ASSERT_TRUE(call("projects.add", {{"path", shop.string()}}).is_object());

    open_settings();
    open_page(4);
    auto* page = dynamic_cast<DatabasePage*>(settings()->page(4));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(until([&] { return page->card().has_value(); })) << settings()->notice().text;
    EXPECT_EQ(page->series(), series);
    if (page->server().state != "running") {
        click_shown({item_kind::db_start, -1, -1});
        ASSERT_TRUE(until([&] { return page->server().state == "running"; }, 180s)) << settings()->notice().text;
    }
    const auto port = static_cast<std::uint16_t>(page->server().port);

    // Root's password shown, then a new one set: the line is masked and emptied once sent.
    // Each check runs right after the snapshot that brought the reply, while it is still the
    // windows' last one.
    auto held = [&](const std::string& secret) {
        return main_->worker()->holds_text(secret) || snapshot_holds_text(main_->snapshot(), secret) ||
            snapshot_holds_text(settings()->snapshot(), secret);
    };
    click_shown({item_kind::db_root_show, -1, -1});
    std::string old_password;
    bool old_held = true;
    ASSERT_TRUE(until([&] {
        if (page->shown_password().empty())
            return false;
        old_password = page->shown_password();
        old_held = held(old_password);
        return true;
    })) << settings()->notice().text;
    EXPECT_FALSE(old_held);
    const std::string new_password = "Fresh-Root-Pass-31";
    ASSERT_NE(page->field(9)->control(), nullptr);
    page->field(9)->control()->set_text(new_password);
    click_shown({item_kind::db_set_password, -1, -1});
    bool new_held = true;
    ASSERT_TRUE(until(
        [&] {
            // The line is emptied when the password is sent; the wait ends with the reply.
            if (page->root_busy() || !page->field(9)->text().empty())
                return false;
            new_held = held(new_password);
            return true;
        },
        120s));
    EXPECT_FALSE(new_held);
    EXPECT_TRUE(settings()->notice().text.starts_with("root's password was changed")) << settings()->notice().text;
    EXPECT_EQ(page->field(9)->text(), "");
    EXPECT_EQ(page->shown_password(), "");
    EXPECT_EQ(test::mariadb_query(port, "root", new_password, "SELECT 1").out, "1\n");

    // A setting typed, then another page asked for: the question, Save, and the page goes once saved.
    page->field(3)->control()->set_text("77");
    ASSERT_TRUE(until([&] { return !page->edits().empty(); }));
    {
        QuestionAnswerer answerer(*main_, platform::QuestionAnswer::first);
        click({item_kind::nav, 0, -1});
        ASSERT_TRUE(until([&] { return !answerer.question().empty(); }));
        EXPECT_EQ(answerer.question(), "Save your changes to MariaDB " + series + "?");
    }
    ASSERT_TRUE(until([&] { return settings()->current_page() == 0; }, 180s)) << settings()->notice().text;
    auto view = call("database.get", {{"series", series}});
    EXPECT_EQ(view["changed"].value("max_connections", ""), "77") << view.dump();
    ASSERT_TRUE(
        until([&] { return test::mariadb_query(port, "root", new_password, "SELECT @@max_connections").out == "77\n"; },
              180s));

    // No copy of either password is left in the worker's or the snapshots' records.
    ASSERT_TRUE(until([&] { return !page->root_busy() && !page->saving(); }));
    for (const auto& secret : {old_password, new_password})
        EXPECT_FALSE(held(secret));
    EXPECT_EQ(page->shown_password(), "");
    EXPECT_EQ(page->field(9), nullptr);
}

// A project that Apache serves, a module switched on for it on the Apache page: the leave
// question holds the unsaved switch, Save sends it, Apache restarts with it and the project still
// answers. Leaving the Ports and HTTPS page from a port field gives the window the keyboard back.
TEST_F(SettingsWindowService, ApacheModuleSwitchedOnKeepsTheProjectAnswering)
{
#ifndef ZEPHRAKON_TEST_OVERRIDES
    GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
    auto feed = feed_of("nginx,apache,php");
    ASSERT_NE(feed, nullptr);
    const auto site = temp_.path() / "sites" / "legacy";
    fs::create_directories(site);
    std::ofstream(site / "index.php") << "<?php echo 'legacy through ', PHP_SAPI;";
    std::ofstream(site / "zephrakon.json") << R"({"php": "8.2", "web": "apache"})";
    std::string error;
    ASSERT_TRUE(test::save_one_project(temp_.path() / "data", "legacy", site, error)) << error;
    const auto [http, https] = test::free_port_pair();
    ASSERT_NE(http, 0);
    auto environment = feed->environment();
    environment.emplace_back("ZEPHRAKON_WEB_PORTS", std::to_string(http) + "," + std::to_string(https));
    start_service(environment);
    ASSERT_NO_FATAL_FAILURE(install({"php", "nginx", "apache"}));
    const auto answers = [port = http] {
        return core::http_probe(port, "legacy.localhost", "/", 5s).value_or("") == "legacy through cgi-fcgi";
    };
    ASSERT_TRUE(test::wait_until(answers, 180s)) << call("web.status", json::object()).dump();

    ASSERT_NO_FATAL_FAILURE(open_settings());

    // The http port field has the keyboard when the page goes; the window takes it back.
    open_page(3);
    auto* ports = dynamic_cast<PortsPage*>(settings()->page(3));
    ASSERT_TRUE(until([&] { return ports->loaded(); }));
    click_shown({item_kind::ports_choice, -1, 3});
    ASSERT_TRUE(until([&] {
        auto* field = ports->port_field(0);
        return field != nullptr && field->control() != nullptr && field->control()->has_focus();
    }));
    settings()->open_page(5);
    ASSERT_EQ(settings()->current_page(), 5);
    EXPECT_TRUE(until([&] { return settings()->has_keyboard_focus(); }, 10s));

    auto* apache = dynamic_cast<ApachePage*>(settings()->page(5));
    ASSERT_NE(apache, nullptr);
    ASSERT_TRUE(until([&] { return apache->card() && !apache->card()->versions.empty(); }))
        << settings()->notice().text;
    // Ctrl+Tab in the module search box goes on to the next page, as it does in the window.
    ASSERT_NE(apache->search_box(), nullptr);
    apache->search_box()->control()->focus();
    ASSERT_TRUE(until([&] { return apache->search_box()->control()->has_focus(); }));
    platform::press_key(*settings()->window(), platform::VK_TAB, platform::KeyModifier::control);
    ASSERT_TRUE(until([&] { return settings()->current_page() == 6; }, 10s));
    EXPECT_TRUE(settings()->has_keyboard_focus());
    open_page(5);
    ASSERT_TRUE(until([&] { return apache->card() && !apache->card()->versions.empty(); }))
        << settings()->notice().text;
    const auto* status = apache->card()->find_module("status");
    ASSERT_NE(status, nullptr);
    ASSERT_FALSE(status->on);
    ASSERT_NE(apache->search_box(), nullptr);
    apache->search_box()->control()->set_text("status");
    ASSERT_TRUE(until([&] { return apache->cell_module(0) == "status"; }));
    click_shown({item_kind::apache_module, -1, 0});
    ASSERT_TRUE(until([&] { return apache->edits().pending(); }));

    // Leaving asks first; Cancel keeps the page and the switch.
    {
        QuestionAnswerer answerer(*main_, platform::QuestionAnswer::cancel);
        click({item_kind::nav, 6, -1});
        ASSERT_TRUE(until([&] { return !answerer.question().empty(); }));
        EXPECT_EQ(answerer.question(), "Save your changes to Apache?");
    }
    EXPECT_EQ(settings()->current_page(), 5);
    EXPECT_TRUE(apache->edits().pending());

    click_shown({item_kind::apache_save, -1, -1});
    ASSERT_TRUE(until([&] { return !apache->saving() && !apache->edits().pending(); }, 120s))
        << settings()->notice().text;
    EXPECT_TRUE(apache_module_on(*apache->card(), {}, "status"));
    ASSERT_TRUE(until(
        [&] {
            const auto modules = call("web.status", json::object())["apache"]["modules"];
            return modules.is_array() && std::find(modules.begin(), modules.end(), "status") != modules.end();
        },
        120s))
        << call("web.status", json::object()).dump();
    EXPECT_TRUE(until(answers, 120s)) << call("web.status", json::object()).dump();
}

// With no code editor to be found, the panel's editor button ("Choose a code editor…") opens
// the settings window on General, scrolled so the code editor card's top is 8 below the page's.
TEST_F(SettingsWindowService, ChooseACodeEditorOpensGeneralAtTheEditorCard)
{
    const auto empty = temp_.path() / "no-editors";
    fs::create_directories(empty);
    environment_.set("XDG_DATA_DIRS", empty.string());
    environment_.set("PATH", empty.string());  // no editor program on it either
    start_service();
    fs::create_directories(temp_.path() / "sites" / "shop");
    ASSERT_EQ(call("projects.add", {{"path", (temp_.path() / "sites" / "shop").string()}}).value("name", ""), "shop");
    WindowSettings preferences;
    preferences.first_run_done = true;
    ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, preferences));
    main_->native()->move_to(0, 0);
    main_->native()->resize(1000, 600);
    ASSERT_TRUE(until([this] {
        return main_->metrics().width == 1000 && !main_->rows().empty() && main_->rows().front().name == "shop";
    }));
    const auto name = main_->rows().front().name_rect;
    platform::click_at(*main_->native(), (name.left + name.right) / 2, (name.top + name.bottom) / 2);
    ASSERT_TRUE(until([this] { return main_->panel_layout().name == "shop"; }));
    const auto& buttons = main_->panel_layout().open_buttons;
    auto editor =
        std::find_if(buttons.begin(), buttons.end(), [](const auto& b) { return b.second == OpenKind::editor; });
    ASSERT_NE(editor, buttons.end());
    const auto rect = editor->first;
    EXPECT_EQ(main_->native()->tooltip_at((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2),
              "Choose a code editor…");

    // The settings window below the main one, on another page, short enough to scroll.
    main_->native()->focus();
    platform::press_key(*main_->native(), platform::VK_OEM_COMMA, platform::KeyModifier::control);
    ASSERT_TRUE(until([this] { return settings() && settings()->exists() && settings()->window()->visible(); }));
    settings()->window()->move_to(0, 620);
    settings()->window()->resize(1040, 400);
    ASSERT_TRUE(until([this] { return settings()->window()->client_height() <= 400; }));
    open_page(1);
    auto* general = dynamic_cast<GeneralPage*>(settings()->page(0));
    ASSERT_NE(general, nullptr);
    const auto at_card = [&] {
        return settings()->current_page() == 0 && general->editor_card_top() == settings()->scale(8);
    };
    platform::click_at(*main_->native(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ASSERT_TRUE(until(at_card)) << int(settings()->current_page()) << " " << general->editor_card_top();
    EXPECT_GT(settings()->scroll_position(), 0);

    // Already on General, scrolled back to its top: the card again.
    settings()->scroll_to(0);
    ASSERT_TRUE(until([&] { return general->editor_card_top() > settings()->scale(8); }));
    platform::click_at(*main_->native(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ASSERT_TRUE(until(at_card)) << general->editor_card_top();
}

}  // namespace
}  // namespace zephrakon::window
