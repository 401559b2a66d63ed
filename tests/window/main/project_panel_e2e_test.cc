// The project panel under Xvfb against a real zephrakond serving a PHP project through Debian's
// nginx and php-cgi: a click on the project's row shows its panel with its tabs; on the PHP tab a
// value typed into a php.ini line and saved lands in the project's file and in its pool's php.ini.
// Its "Open settings for PHP" opens the settings window's PHP page on the project's series, where
// a setting saved under a misspelt name shows its suggestion, leaving with changes asks first, and
// a value and an extension saved reach the pool's php.ini and the project's answers.
// Against a stand-in service: the Database tab's "Copy .env lines" puts the login's lines on the
// clipboard as a secret.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "core/net/http_probe.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/questions.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/ui_loop.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/debian_runtimes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/free_ports.h"
#include "tests/support/missing_package.h"
#include "tests/support/nginx_runtime.h"
#include "tests/support/served_service.h"
#include "tests/support/service_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"
#include "tests/window/main/window_service_test.h"
#include "window/main/main_window.h"
#include "window/servers/php_page.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string file_text(const fs::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pool php.ini files under the web folder that set the setting to the value.
bool pool_ini_holds(const fs::path& pools, const std::string& value, const std::string& setting = "memory_limit")
{
    std::error_code failure;
    const std::regex line("(^|\\n)" + setting + " *= *\"?" + value + "\"?(\\n|$)");
    for (fs::recursive_directory_iterator it(pools, failure), end; !failure && it != end; it.increment(failure)) {
        if (it->path().filename() == "php.ini" && std::regex_search(file_text(it->path()), line))
            return true;
    }
    return false;
}

class ProjectPanelDisplay : public test::WindowServiceTest<test::DisplayTest> {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        use_private_instance("panel");
        if (test::debian_php_version().empty())
            FAIL() << test::missing_package("php8.2-cli and php8.2-cgi");
        if (test::make_nginx_runtime(data() / "runtimes" / "nginx" / "debian").empty())
            FAIL() << test::missing_package("nginx");
        (void)test::make_debian_php_runtime(data() / "runtimes");
        fs::create_directories(home() / "sites" / "shop");
        std::ofstream(home() / "sites" / "shop" / "index.php") << "<?php echo ini_get('memory_limit');\n";
        std::ofstream(home() / "sites" / "shop" / "zephrakon.json") << R"({"php": "8.2"})";
        std::string error;
        ASSERT_TRUE(test::save_one_project(data(), "shop", home() / "sites" / "shop", error)) << error;
        auto [http, https] = test::free_port_pair();
        ASSERT_NE(http, 0);
        http_ = http;
        ASSERT_NO_FATAL_FAILURE(start_service(test::web_front_environment(home(), http, https)));
        ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, WindowSettings{}));
        ASSERT_TRUE(until([this] { return main_->native()->visible() && main_->search_box().control(); }));
    }

    // The service also has to end cleanly here.
    void TearDown() override
    {
        close_window();
        if (service_ && !service_->ended())
            test::quit_service(*service_, 30s);
    }

    bool until(const std::function<bool()>& done)
    {
        return loop_->run_until(
            [&] {
                (void)main_->native()->render();
                if (auto* window = settings(); window && window->exists())
                    (void)window->window()->render();
                return done();
            },
            60s);
    }

    SettingsWindow* settings() { return main_->settings_window(); }
    PhpPage* page() { return settings() ? dynamic_cast<PhpPage*>(settings()->page(2)) : nullptr; }

    // Clicks an item of the settings window, scrolled into view first.
    void click_settings(const SettingsItem& item)
    {
        auto rect = settings()->item_rect(item);
        auto height = settings()->window()->client_height();
        if (rect.bottom > height - 8 || rect.top < 8) {
            settings()->scroll_to(settings()->scroll_position() + rect.top - height / 2);
            rect = settings()->item_rect(item);
        }
        ASSERT_FALSE(rect.empty()) << settings()->element_id(item);
        platform::click_at(*settings()->window(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    std::int32_t line_of(const std::string& name)
    {
        const auto& lines = page()->ini_lines();
        for (std::size_t line = 0; line < lines.size(); ++line) {
            if (lines[line].name == name)
                return static_cast<std::int32_t>(line);
        }
        return -1;
    }

    // Clicks the middle of a rectangle of the (left-to-right) layout.
    void click(const Rect& rect)
    {
        platform::click_at(*main_->native(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    // A click on shop's row once the list and the installed runtimes are in: its panel shows.
    void open_shop_panel()
    {
        ASSERT_TRUE(until([this] {
            return !main_->rows().empty() && main_->rows().front().name == "shop" &&
                main_->snapshot().installed_runtimes_loaded;
        }));
        click(main_->rows().front().name_rect);
        ASSERT_TRUE(until([this] { return main_->selected_name() == "shop" && main_->panel_layout().name == "shop"; }));
    }

    std::uint16_t http_ = 0;
};

TEST_F(ProjectPanelDisplay, AClickShowsThePanelAndAPhpValueSavedReachesThePool)
{
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    std::vector<PanelTab> tabs;
    for (const auto& [rect, tab] : main_->panel_layout().tabs)
        tabs.push_back(tab);
    EXPECT_EQ(tabs, (std::vector<PanelTab>{PanelTab::general, PanelTab::php, PanelTab::log}));
    EXPECT_EQ(main_->panel_tab(), PanelTab::general);
    ASSERT_FALSE(main_->panel_layout().open_buttons.empty());
    // The open buttons' tooltips name them.
    for (const auto& [button, kind] : main_->panel_layout().open_buttons) {
        if (kind == OpenKind::folder) {
            EXPECT_EQ(main_->native()->tooltip_at((button.left + button.right) / 2, (button.top + button.bottom) / 2),
                      "Open folder");
        }
    }

    click(main_->panel_layout().tabs[1].first);
    ASSERT_TRUE(until([this] {
        return main_->panel_tab() == PanelTab::php && main_->php_tab().active() &&
            !main_->php_layout().line_boxes.empty() && main_->php_tab().card() != nullptr;
    })) << main_->php_tab().status();
    EXPECT_EQ(main_->php_tab().line_names().front(), "memory_limit");
    // A click in the first line's box gives its edit line the keyboard; what is typed is the value.
    click(main_->php_layout().line_boxes.front());
    ASSERT_TRUE(until([this] {
        auto* box = main_->php_tab().box_at(0);
        return box != nullptr && box->control() != nullptr && box->control()->has_focus();
    }));
    platform::type_text(*main_->native(), "256M");
    ASSERT_TRUE(until([this] { return main_->php_tab().edits().ini.contains("memory_limit"); }));
    EXPECT_EQ(main_->php_tab().edits().ini.at("memory_limit"), "256M");
    EXPECT_TRUE(main_->php_tab().changed());

    click(main_->php_layout().save);
    ASSERT_TRUE(until([this] { return !main_->php_tab().saving() && main_->php_tab().status() == "Saved."; }))
        << main_->php_tab().status();
    EXPECT_FALSE(main_->php_tab().changed());
    auto file = nlohmann::json::parse(file_text(home() / "sites" / "shop" / "zephrakon.json"), nullptr, false);
    EXPECT_EQ(file["php_ini"]["memory_limit"], "256M") << file.dump();
    EXPECT_TRUE(until([this] { return pool_ini_holds(data() / "web" / "pools", "256M"); }));
}

// The project's file pins PHP 8.2: the panel's PHP box shows 8.2, as the window draws it and
// gives it to screen readers, not the service's own choice.
TEST_F(ProjectPanelDisplay, APinnedPhpVersionIsWhatThePhpBoxShows)
{
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    ASSERT_TRUE(until([this] { return !main_->panel_layout().version_cells.empty(); }));
    main_->access().mark_stale();
    const access::ElementTree& tree = *main_->access().element_tree();
    auto php = tree.index_of("panel/shop/field/php");
    ASSERT_GE(php, 0);
    const access::UiElement& box = tree.elements()[static_cast<std::size_t>(php)];
    EXPECT_EQ(box.value, "8.2");
    EXPECT_EQ(box.rect, main_->panel_layout().version_cells.front().second);
}

// Renaming the project whose PHP tab is open: the tab stays on it, and a value saved afterwards
// goes out under the new name and ends in "Saved.".
TEST_F(ProjectPanelDisplay, ThePhpTabSavesAfterItsProjectWasRenamed)
{
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    click(main_->panel_layout().tabs[1].first);
    ASSERT_TRUE(until([this] {
        return main_->php_tab().active() && !main_->php_layout().line_boxes.empty() &&
            main_->php_tab().card() != nullptr;
    })) << main_->php_tab().status();
    {
        test::DialogAnswerer answerer(*main_, [](platform::DialogHost& dialog) {
            platform::type_text(*dialog.window(), "outlet");
            platform::press_key(*dialog.window(), platform::VK_RETURN);
        });
        main_->ask_rename("shop");
        ASSERT_TRUE(answerer.answered());
    }
    ASSERT_TRUE(until([this] {
        return main_->selected_name() == "outlet" && main_->notice().text == "shop is now outlet.";
    })) << main_->notice().text;
    EXPECT_EQ(main_->php_tab().project(), "outlet");
    EXPECT_EQ(main_->panel_tab(), PanelTab::php);

    click(main_->php_layout().line_boxes.front());
    ASSERT_TRUE(until([this] {
        auto* box = main_->php_tab().box_at(0);
        return box != nullptr && box->control() != nullptr && box->control()->has_focus();
    }));
    platform::type_text(*main_->native(), "256M");
    ASSERT_TRUE(until([this] { return main_->php_tab().changed(); }));
    click(main_->php_layout().save);
    ASSERT_TRUE(until([this] { return !main_->php_tab().saving() && !main_->php_tab().status().empty(); }));
    EXPECT_EQ(main_->php_tab().status(), "Saved.");
    auto file = nlohmann::json::parse(file_text(home() / "sites" / "shop" / "zephrakon.json"), nullptr, false);
    EXPECT_EQ(file["php_ini"]["memory_limit"], "256M") << file.dump();
    // The panel can be left again.
    main_->close_project_panel();
    EXPECT_TRUE(main_->selected_name().empty());
}

// In a low window the General tab runs past the panel's bottom: its scroll bar shows and a click
// on its track below the thumb brings the Remove button into view.
TEST_F(ProjectPanelDisplay, ALowPanelScrollsByItsScrollBar)
{
    main_->native()->resize(1000, 480);
    ASSERT_TRUE(until([this] { return main_->native()->client_height() <= 480; }));
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    const auto& bar = main_->panel_scroll_bar();
    const auto viewport = main_->panel_layout().viewport;
    ASSERT_GT(main_->panel_layout().remove_button.bottom, viewport.bottom);
    ASSERT_TRUE(bar.geometry().scrollable());
    EXPECT_EQ(bar.geometry().track_top, viewport.top);
    EXPECT_EQ(bar.geometry().track_bottom, viewport.bottom);
    for (int page = 0; page < 4 && main_->panel_layout().remove_button.bottom > viewport.bottom; ++page) {
        platform::click_at(*main_->native(), viewport.right - 4, viewport.bottom - 4);
        (void)until([&] { return bar.position() > 0 && bar.mode() == ScrollBar::Mode::idle; });
    }
    EXPECT_LE(main_->panel_layout().remove_button.bottom, viewport.bottom);
    EXPECT_GT(bar.position(), 0);
}

// A notice lies over the status strip, which holds no control, on the General and the PHP tab:
// one line fits below the list, the panel and the Shared sites card and moves nothing; three
// lines make them end above it until it has gone.
TEST_F(ProjectPanelDisplay, AToastCoversNoneOfTheWindowsControls)
{
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    // Without a tray the window opens with a notice of its own.
    main_->notice_event(NoticeEvent::closed);
    ASSERT_TRUE(until([this] { return !main_->toast().shown(); }));
    const MainMetrics& m = main_->metrics();
    const Rect panel_before = main_->panel_layout().panel;
    EXPECT_EQ(panel_before.bottom, status_strip_rect(m).top - m.s(12));
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.empty() || b.empty() || a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
            b.bottom <= a.top;
    };
    const struct {
        const char* text;
        bool moves;
    } notices[] = {{"Saved.", false},
                   {"Couldn't download Apache: the runtime list has no apache for linux-x64, and this notice goes on "
                    "long enough to be wrapped over three lines of the toast, which is as many as it shows",
                    true}};
    for (const PanelTab tab : {PanelTab::general, PanelTab::php}) {
        main_->choose_panel_tab(tab);
        ASSERT_TRUE(until([&] { return main_->panel_tab() == tab; }));
        for (const auto& notice : notices) {
            SCOPED_TRACE(std::string(notice.text).substr(0, 12) + (tab == PanelTab::php ? " on the PHP tab" : ""));
            main_->show_notice(notice.text, true);
            ASSERT_TRUE(until([this] { return main_->toast().shown() && !main_->toast_layout().window.empty(); }));
            const Rect toast = main_->toast_layout().window;
            EXPECT_GT(toast.bottom, status_strip_rect(m).top);
            EXPECT_LE(toast.bottom, m.height);
            EXPECT_TRUE(apart(toast, main_->panel_layout().panel));
            EXPECT_TRUE(apart(toast, list_rect(m)));
            EXPECT_TRUE(apart(toast, main_->shared_card().card));
            EXPECT_EQ(main_->panel_layout().panel.bottom != panel_before.bottom, notice.moves);
        }
        main_->notice_event(NoticeEvent::closed);
        ASSERT_TRUE(until([this] { return !main_->toast().shown(); }));
        EXPECT_EQ(main_->panel_layout().panel.bottom, panel_before.bottom);
    }
}

TEST_F(ProjectPanelDisplay, OpenSettingsForPhpSavesTheSeriesDefaultsIntoThePool)
{
    // A setting saved under a misspelt name, as `zeph php` takes it.
    auto stored =
        test::call_reply(service_->instance(), "php.set", {{"series", "8.2"}, {"ini", {{"memroy_limit", "1G"}}}});
    ASSERT_TRUE(stored.contains("result")) << stored.dump();

    // The panel's PHP tab, then its "Open settings for PHP 8.2".
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    click(main_->panel_layout().tabs[1].first);
    ASSERT_TRUE(until([this] { return main_->php_tab().active() && !main_->php_layout().open_settings.empty(); }))
        << main_->php_tab().status();
    click(main_->php_layout().open_settings);
    ASSERT_TRUE(until([this] {
        return settings() && settings()->exists() && settings()->current_page() == 2 && page()->card() &&
            page()->series() == "8.2";
    })) << (settings() ? settings()->notice().text : "");

    // The misspelt name has a line of its own with the suggestion under it.
    auto misspelt = line_of("memroy_limit");
    ASSERT_GE(misspelt, 0);
    EXPECT_EQ(page()->hint_of(static_cast<std::size_t>(misspelt)),
              "PHP 8.2 has no setting named memroy_limit. Did you mean memory_limit?");

    // memory_limit typed into its line, exif switched on.
    auto memory = line_of("memory_limit");
    click_settings({item_kind::php_field, -1, memory});
    ASSERT_TRUE(until([&] {
        auto* box = page()->edit_line(memory);
        return box != nullptr && box->control() != nullptr && box->control()->has_focus();
    }));
    page()->edit_line(memory)->control()->select_all();
    platform::type_text(*settings()->window(), "256M");
    ASSERT_TRUE(until([&] { return page()->edits().ini.contains("memory_limit"); }));
    EXPECT_EQ(page()->edits().ini.at("memory_limit"), std::optional<std::string>("256M"));
    // Tab hands the keyboard back to the window's focus list instead of staying in the line.
    platform::press_key(*settings()->window(), platform::VK_TAB);
    ASSERT_TRUE(until([&] { return !page()->edit_line(memory)->control()->has_focus(); }));
    std::size_t hidden = 0;
    auto rows = page()->visible_extension_rows(hidden);
    auto exif = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.name == "exif"; });
    ASSERT_NE(exif, rows.end());
    EXPECT_FALSE(exif->on);
    click_settings({item_kind::php_extension, -1, static_cast<std::int32_t>(exif - rows.begin())});
    ASSERT_TRUE(until([&] { return page()->edits().extensions.contains("exif"); }));

    // Going to another page asks first; the answer here keeps the page and its changes.
    std::optional<std::string> question;
    main_->set_timer_hook([&](std::uintptr_t id) {
        if (id != 91)
            return false;
        if (!question)
            question = platform::answer_message_box();
        return true;
    });
    main_->native()->set_timer(91, 100);
    click_settings({item_kind::nav, 1, -1});
    ASSERT_TRUE(until([&] { return question.has_value(); }));
    main_->native()->kill_timer(91);
    main_->set_timer_hook({});
    EXPECT_EQ(*question, "Zephrakon Settings\nSave your changes to PHP 8.2?");
    EXPECT_EQ(settings()->current_page(), 2);
    EXPECT_FALSE(page()->edits().empty());

    click_settings({item_kind::php_save, -1, -1});
    ASSERT_TRUE(until([&] { return !page()->saving() && page()->edits().empty(); })) << settings()->notice().text;
    EXPECT_EQ(settings()->notice().text, "Saved.");
    ASSERT_TRUE(page()->card());
    EXPECT_EQ(card_ini_value(*page()->card(), "memory_limit"), "256M");
    EXPECT_TRUE(until([this] {
        return pool_ini_holds(data() / "web" / "pools", "256M") &&
            pool_ini_holds(data() / "web" / "pools", "exif", "extension");
    }));
    // The project's PHP runs with both once its pool has restarted.
    EXPECT_TRUE(until([this] { return core::http_probe(http_, "shop.localhost", "/", 2s).value_or("") == "256M"; }))
        << core::http_probe(http_, "shop.localhost", "/", 2s).value_or("(no answer)");
}

// The tray's Quit while the PHP page holds a typed value: the leave question's Save sends it, and
// once it is saved the quit goes on, the window goes and the service stops.
TEST_F(ProjectPanelDisplay, TheTraysQuitSavesThePhpPagesChangesFirstThenQuits)
{
    ASSERT_TRUE(until([this] { return main_->snapshot().installed_runtimes_loaded; }));
    main_->open_settings();
    ASSERT_TRUE(until([this] { return settings() && settings()->exists(); }));
    settings()->open_page(2);
    ASSERT_TRUE(until([this] { return page()->card() && page()->series() == "8.2"; })) << settings()->notice().text;
    const auto memory = line_of("memory_limit");
    ASSERT_GE(memory, 0);
    ASSERT_NE(page()->edit_line(memory), nullptr);
    page()->edit_line(memory)->control()->set_text("300M");
    ASSERT_TRUE(until([&] { return page()->edits().ini.contains("memory_limit"); }));

    std::optional<std::string> question;
    main_->set_timer_hook([&](std::uintptr_t id) {
        if (id != 92)
            return false;
        if (auto text = platform::shown_question(); text && !question) {
            question = *text;
            (void)platform::answer_shown_question(platform::QuestionAnswer::first);
        }
        return true;
    });
    main_->native()->set_timer(92, 100);
    ASSERT_TRUE(main_->native()->post_target().post(TrayMessage, 2, 0));
    ASSERT_TRUE(until([&] { return question.has_value(); }));
    main_->set_timer_hook({});
    EXPECT_EQ(*question, "Save your changes to PHP 8.2?");
    EXPECT_TRUE(loop_->run_until([this] { return !main_->native()->exists(); }, 60s))
        << (settings() && settings()->exists() ? settings()->notice().text : "the settings window went");
    EXPECT_TRUE(pool_ini_holds(data() / "web" / "pools", "300M"));
    EXPECT_EQ(service_->wait_exit(30s), 0);
}

// While its rename is on its way a project can't be switched on or off nor kept running: the
// service hears nothing of either before the refresh asked for after them.
TEST_F(ProjectPanelDisplay, ABusyProjectKeepsItsSwitchesWhileItsRenameIsOnItsWay)
{
    // This one talks to a stand-in service of its own. It serves one connection at a time, so
    // the rename, which has a connection of its own, waits behind the window's.
    close_window();
    std::mutex mutex;
    std::vector<std::string> heard;
    test::FakeService fake("busyswitch", [&](const nlohmann::json& request) {
        auto method = request.value("method", "");
        {
            std::lock_guard lock(mutex);
            heard.push_back(method);
        }
        if (method == "projects.list")
            return test::result_reply_for(request,
                                          {{"projects", {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}}}}});
        return test::result_reply_for(request, nlohmann::json::object());
    });
    // The window goes before the stand-in, which waits for its connections to end.
    struct CloseWindow {
        std::function<void()> close;
        ~CloseWindow() { close(); }
    } close_first{[this] { close_window(); }};
    environment_.set("ZEPHRAKON_INSTANCE", fake.instance_value());
    ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, WindowSettings{}));
    ASSERT_TRUE(until([this] { return main_->native()->visible() && !main_->rows().empty(); }));
    ASSERT_TRUE(main_->select_project("shop"));
    {
        test::DialogAnswerer answerer(*main_, [](platform::DialogHost& dialog) {
            platform::type_text(*dialog.window(), "outlet");
            platform::press_key(*dialog.window(), platform::VK_RETURN);
        });
        main_->ask_rename("shop");
        ASSERT_TRUE(answerer.answered());
    }
    ASSERT_TRUE(main_->project_busy("shop"));
    main_->run_project_command("shop", MenuCommand::turn_on_off);
    main_->run_project_command("shop", MenuCommand::keep_running);
    std::size_t before = 0;
    {
        std::lock_guard lock(mutex);
        before = heard.size();
    }
    platform::press_key(*main_->native(), platform::VK_F1 + 4);
    ASSERT_TRUE(until([&] {
        std::lock_guard lock(mutex);
        return std::find(heard.begin() + static_cast<std::ptrdiff_t>(before), heard.end(), "projects.list") !=
            heard.end();
    }));
    std::lock_guard lock(mutex);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "projects.set"), 0) << heard.size();
}

TEST_F(ProjectPanelDisplay, CopyEnvLinesPutsTheLoginOnTheClipboardAsASecret)
{
    // This one talks to a stand-in service of its own.
    if (main_ && main_->native() && main_->native()->exists())
        main_->native()->destroy();
    main_.reset();
    test::FakeService fake("envlines", [](const nlohmann::json& request) {
        auto method = request.value("method", "");
        if (method == "projects.list")
            return test::result_reply_for(
                request,
                {{"projects",
                  {{{"name", "shop"}, {"state", "off"}, {"path", "/w/shop"}, {"database", "mariadb-11.4"}}}}});
        if (method == "databases.login")
            return test::result_reply_for(
                request,
                {{"env",
                  nlohmann::json::array({nlohmann::json::array({"DB_USER", "shop"}),
                                         nlohmann::json::array({"DB_PASSWORD", "s3cret"})})}});
        return test::result_reply_for(request, nlohmann::json::object());
    });
    environment_.set("ZEPHRAKON_INSTANCE", fake.instance_value());
    ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, WindowSettings{}));
    ASSERT_TRUE(until([this] { return main_->native()->visible() && !main_->rows().empty(); }));
    ASSERT_TRUE(main_->select_project("shop"));
    main_->choose_panel_tab(PanelTab::database);
    ASSERT_TRUE(until([this] { return !main_->panel_layout().copy_button.empty(); }));
    click(main_->panel_layout().copy_button);
    ASSERT_TRUE(until([this] { return main_->notice().text == "The .env lines are on the clipboard"; }))
        << main_->notice().text;
    // The clipboard hands text back with the desktop's line ends.
    EXPECT_EQ(platform::clipboard_text(), "DB_USER=shop\nDB_PASSWORD=s3cret\n");
    EXPECT_TRUE(platform::clipboard_marked_private());
    main_->native()->destroy();
    main_.reset();
}

// A theme chosen while the panel shows reaches the typed text of its PHP lines: light text on the
// dark field, dark text on the light one.
TEST_F(ProjectPanelDisplay, ThePhpLinesTextFollowsAThemeChosenWhileThePanelShows)
{
    ASSERT_NO_FATAL_FAILURE(open_shop_panel());
    click(main_->panel_layout().tabs[1].first);
    ASSERT_TRUE(until([this] {
        auto* box = main_->php_tab().box_at(0);
        return main_->php_tab().active() && box != nullptr && box->control() != nullptr;
    })) << main_->php_tab().status();
    auto* box = main_->php_tab().box_at(0);
    box->control()->set_text("256M");
    for (const std::int64_t theme : {2, 1}) {
        SCOPED_TRACE(theme == 2 ? "dark" : "light");
        main_->on_settings_result(1, theme);
        ASSERT_TRUE(until([&] {
            auto [brightest, darkest] = test::green_extremes(*main_->native(), box->placed());
            return theme == 2 ? brightest > 0xC0 : darkest < 0x40;
        }));
    }
}

}  // namespace
}  // namespace zephrakon::window
