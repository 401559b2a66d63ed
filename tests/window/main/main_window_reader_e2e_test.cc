// The main window as a screen reader reads it: a real zephrakond with a static project, a PHP
// project and a project whose folder went, the window on an Xvfb, a session bus and an
// accessibility bus of the test's own, and a pyatspi script that reads the rows, follows the
// focus through the arrow keys, toggles a switch, hears a notice and finds the search line, in
// English and in Arabic; and a second script that reads the new-project wizard's steps, template
// cards and name step.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "client/service_client.h"
#include "core/encodings/text_direction.h"
#include "platform/ui/synthetic_input.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/reader_display.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/service_process.h"
#include "tests/support/unique_instance.h"
#include "tests/support/wait_until.h"
#include "tests/support/zeph_run.h"
#include "tests/window/main/window_service_test.h"
#include "window/access/element_texts.h"
#include "window/main/main_window.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class MainWindowReaderTest : public test::WindowServiceTest<test::ReaderDisplayTest> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::ReaderDisplayTest::SetUp());
        use_private_instance("reader", test::RuntimeFolder::the_buses);
#ifndef ZEPHRAKON_TEST_OVERRIDES
        GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
        // nginx from the local feed: without a web server every row would only ask for it.
        test::RuntimeFeed::Options feed_options;
        feed_options.runtimes = "nginx";
        std::string error;
        feed_ = test::RuntimeFeed::start(feed_options, error);
        ASSERT_NE(feed_, nullptr) << error;
        ASSERT_TRUE(feed_->find("nginx")) << test::missing_package("nginx");
        ASSERT_NO_FATAL_FAILURE(start_service(feed_->environment()));
        const auto installed = test::run_zeph(temp_.path(), temp_.path(), "install nginx");
        ASSERT_EQ(installed.code, 0u) << installed.out << installed.err;
    }

    // A folder with one file, added as a project and switched on.
    void add_project(const std::string& name, const std::string& file, const std::string& content)
    {
        const fs::path folder = temp_.path() / "sites" / name;
        fs::create_directories(folder);
        std::ofstream(folder / file) << content;
        auto added = call("projects.add", {{"path", folder.string()}});
        ASSERT_EQ(added.value("name", ""), name) << added.dump();
        (void)call("projects.set", {{"name", name}, {"on", true}});
    }

    // The three projects: a static one, a PHP one and one whose folder went after it was added.
    void add_projects()
    {
        add_project("landing", "index.html", "<h1>Landing</h1>\n");
        add_project("shop", "index.php", "<?php echo 'shop';\n");
        add_project("gone", "index.html", "gone\n");
        fs::remove_all(temp_.path() / "sites" / "gone");
        // A site switched on is listed with its address only once nginx serves it; the readers
        // read the rows with it.
        EXPECT_TRUE(test::wait_until([this] { return !address_of("landing").empty(); }, 60s));
    }

    void open_window(window::UiLanguage language, std::size_t rows = 3)
    {
        ASSERT_NO_FATAL_FAILURE(open_main(language, window::WindowSettings{}));
        ASSERT_TRUE(loop_->run_until(
            [this, rows] {
                (void)main_->native()->render();
                return main_->search_box().control() != nullptr && main_->rows().size() == rows &&
                    main_->snapshot().shared.loaded;
            },
            60s));
    }

    // What the reader asks the test to do: press a key, show a notice.
    void answer(const std::string& word, window::UiLanguage language)
    {
        if (word == "focus")
            main_->native()->focus();
        else if (word == "down")
            platform::press_key(*main_->native(), platform::VK_DOWN);
        else if (word == "new")
            platform::press_key(*main_->native(), 'N', platform::KeyModifier::control);
        else if (word == "search")
            main_->search_box().control()->focus();
        else if (word == "tab")
            platform::press_key(*main_->native(), platform::VK_TAB);
        else if (word == "backtab")
            platform::press_key(*main_->native(), platform::VK_TAB, platform::KeyModifier::shift);
        else if (word == "up")
            platform::press_key(*main_->native(), platform::VK_UP);
        else if (word == "enter")
            platform::press_key(*main_->native(), platform::VK_RETURN);
        else if (word == "notice")
            main_->show_notice(window::ui_text_format(language, window::UiTextId::saved_mariadb_restarting, {"11.4"}),
                               false);
    }

    // Runs the reader script against the window and gives what it printed; the script asks for
    // key presses and the notice through a file that the test empties when done.
    std::string read_window(window::UiLanguage language)
    {
        const std::string search_label =
            core::strip_bidi_controls(window::ui_text(language, window::UiTextId::search_projects));
        return run_reader("main_window_reader.py", {"landing", search_label}, language);
    }

    // Runs one of this folder's reader scripts with the window's pid, the commands file and the
    // arguments given.
    std::string run_reader(const std::string& script, const std::vector<std::string>& arguments,
                           window::UiLanguage language)
    {
        const fs::path commands = temp_.path() / "commands";
        const fs::path output = temp_.path() / "reader.txt";
        std::vector<std::string> all{std::to_string(::getpid()), commands.string()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/window/main/" + script, all, output);
        EXPECT_TRUE(reader);
        if (!reader)
            return {};
        EXPECT_TRUE(loop_->run_until(
            [&] {
                std::ifstream asked(commands);
                std::string word;
                if (asked >> word) {
                    answer(word, language);
                    fs::remove(commands);
                }
                return !reader->running();
            },
            120s));
        // The test's own folder, which a missing project's problem names, read the same each run.
        return test::reader_output(output, temp_.path());
    }

    // The project's address as the service gives it (its port is free one, found at the start).
    std::string address_of(const std::string& name)
    {
        const json listed = call("projects.list", json::object());
        for (const auto& project : listed.value("projects", json::array())) {
            if (project.value("name", "") == name)
                return project.value("address", "");
        }
        return {};
    }

    // The `zeph projects` line of the project.
    std::string zeph_projects_line(const std::string& name)
    {
        auto run = test::run_zeph(temp_.path(), temp_.path(), "projects");
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            line.erase(0, line.find_first_not_of(' '));
            if (line.rfind(name + " ", 0) == 0)
                return line;
        }
        return run.out + run.err;
    }

    std::unique_ptr<test::RuntimeFeed> feed_;
};

TEST_F(MainWindowReaderTest, AScreenReaderReadsTheRowsFollowsTheFocusAndTogglesAProject)
{
    add_projects();
    open_window(window::UiLanguage::english);
    const std::string address = address_of("landing");
    EXPECT_EQ(address.rfind("http://landing.localhost:", 0), 0u) << address;
    const std::string read = read_window(window::UiLanguage::english);
    EXPECT_EQ(read,
              "area panel Zephrakon: top/title, top/search, top/new, top/settings, list, shared, footer, toast\n"
              "list item landing, on, Static, nginx, " +
                  address +
                  " [enabled showing]\n"
                  "  toggle button landing [checked enabled showing]\n"
                  "  link " +
                  address +
                  " [enabled showing]\n"
                  "list item shop, on, Download PHP, nginx, Needs PHP [enabled showing]\n"
                  "  toggle button shop [checked enabled showing]\n"
                  "  push button Download PHP [enabled showing]\n"
                  "list item gone, on, Problem, the folder <temp>/sites/gone is missing [enabled showing]\n"
                  "  toggle button gone [checked enabled showing]\n"
                  "focus event: landing, on, Static, nginx, " +
                  address +
                  "\n"
                  "focus event: shop, on, Download PHP, nginx, Needs PHP\n"
                  "focused now: shop, on, Download PHP, nginx, Needs PHP\n"
                  "switch landing turned off\n"
                  "announced notification Saved. MariaDB 11.4 is restarting.\n"
                  "search line found by its label\n"
                  "  at top/search in panel after top/title, met 1 time(s)\n"
                  "direction marks: none\n");
    EXPECT_EQ(zeph_projects_line("landing"), "landing               -               off");
}

// A keyboard-only user: Tab and Shift+Tab go round the search line, the list, the project panel,
// the Shared sites card, "+ New project" and the settings button, and a screen reader is told of
// each element the keyboard reaches.
TEST_F(MainWindowReaderTest, TabReachesEveryPartAndTheReaderHearsEachFocus)
{
    add_project("landing", "index.html", "<h1>Landing</h1>\n");
    add_project("shop", "index.html", "<h1>Shop</h1>\n");
    open_window(window::UiLanguage::english, 2);
    std::vector<std::string> keys{"search"};
    keys.insert(keys.end(), 7, "tab");
    keys.insert(keys.end(), 6, "backtab");
    // Down to shop, Enter opens its panel; Tab goes through the panel on to the card, Shift+Tab
    // back into the panel.
    keys.insert(keys.end(), {"down", "enter"});
    keys.insert(keys.end(), 13, "tab");
    keys.insert(keys.end(), 2, "backtab");
    // In the search line Down goes to the focused row, Ctrl+N opens the wizard.
    keys.insert(keys.end(), {"search", "down", "search", "new"});
    const std::string read = run_reader("keyboard_reader.py", keys, window::UiLanguage::english);
    EXPECT_EQ(read,
              "tab -> row/landing\n"
              "tab -> shared/switch\n"
              "tab -> shared/open\n"
              "tab -> shared/gear\n"
              "tab -> top/new\n"
              "tab -> top/settings\n"
              "tab -> top/search\n"
              "backtab -> top/settings\n"
              "backtab -> top/new\n"
              "backtab -> shared/gear\n"
              "backtab -> shared/open\n"
              "backtab -> shared/switch\n"
              "backtab -> row/landing\n"
              "down -> row/shop\n"
              "tab -> panel/shop/tab/0\n"
              "tab -> panel/shop/button/0\n"
              "tab -> panel/shop/button/1\n"
              "tab -> panel/shop/button/2\n"
              "tab -> panel/shop/button/3\n"
              "tab -> panel/shop/field/php\n"
              "tab -> panel/shop/field/database\n"
              "tab -> panel/shop/field/web\n"
              "tab -> panel/shop/field/node\n"
              "tab -> panel/shop/keep\n"
              "tab -> panel/shop/remove\n"
              "tab -> panel/shop/close\n"
              "tab -> shared/switch\n"
              "backtab -> panel/shop/close\n"
              "backtab -> panel/shop/remove\n"
              "down -> row/shop\n"
              "new -> wizard/card/php-app\n");
    EXPECT_TRUE(main_->wizard().open());
}

// Without a project the list holds no row: Tab still reaches the Shared sites card.
TEST_F(MainWindowReaderTest, WithoutProjectsTabReachesTheSharedSitesCard)
{
    open_window(window::UiLanguage::english, 0);
    const std::vector<std::string> keys{"search", "tab",     "tab",     "tab",    "tab", "tab",
                                        "tab",    "backtab", "backtab", "search", "down"};
    const std::string read = run_reader("keyboard_reader.py", keys, window::UiLanguage::english);
    EXPECT_EQ(read,
              "tab -> shared/switch\n"
              "tab -> shared/open\n"
              "tab -> shared/gear\n"
              "tab -> top/new\n"
              "tab -> top/settings\n"
              "tab -> top/search\n"
              "backtab -> top/settings\n"
              "backtab -> top/new\n"
              "down -> shared/switch\n");
}

TEST_F(MainWindowReaderTest, InArabicTheNamesAreArabicWithoutDirectionMarks)
{
    add_projects();
    open_window(window::UiLanguage::arabic);
    const std::string address = address_of("landing");
    const std::string read = read_window(window::UiLanguage::arabic);
    // The service's own problem text stays English; the window's words are Arabic.
    EXPECT_EQ(read,
              "area panel Zephrakon: top/title, top/search, top/new, top/settings, list, shared, footer, toast\n"
              "list item landing، مفعّل، ثابت، nginx، " +
                  address +
                  " [enabled showing]\n"
                  "  toggle button landing [checked enabled showing]\n"
                  "  link " +
                  address +
                  " [enabled showing]\n"
                  "list item shop، مفعّل، تنزيل PHP، nginx، يحتاج إلى PHP [enabled showing]\n"
                  "  toggle button shop [checked enabled showing]\n"
                  "  push button تنزيل PHP [enabled showing]\n"
                  "list item gone، مفعّل، مشكلة، the folder <temp>/sites/gone is missing [enabled showing]\n"
                  "  toggle button gone [checked enabled showing]\n"
                  "focus event: landing، مفعّل، ثابت، nginx، " +
                  address +
                  "\n"
                  "focus event: shop، مفعّل، تنزيل PHP، nginx، يحتاج إلى PHP\n"
                  "focused now: shop، مفعّل، تنزيل PHP، nginx، يحتاج إلى PHP\n"
                  "switch landing turned off\n"
                  "announced notification تم الحفظ. يُعاد تشغيل MariaDB 11.4.\n"
                  "search line found by its label\n"
                  "  at top/search in panel after top/title, met 1 time(s)\n"
                  "direction marks: none\n");
    EXPECT_EQ(zeph_projects_line("landing"), "landing               -               off");
}

TEST_F(MainWindowReaderTest, AScreenReaderReadsTheWizardsCardsAndItsNameStep)
{
    add_projects();
    open_window(window::UiLanguage::english);
    // Room for a row of template cards.
    main_->native()->resize(1000, 700);
    ASSERT_TRUE(loop_->run_until(
        [this] {
            (void)main_->native()->render();
            return main_->metrics().width == 1000 && main_->metrics().height == 700;
        },
        60s));
    // The web front's port, which every project's address carries.
    const std::string landing = address_of("landing");
    const std::string port = landing.substr(landing.rfind(':'));
    EXPECT_EQ(landing.rfind("http://landing.localhost:", 0), 0u) << landing;
    // Ctrl+N opens the wizard in place of the list; choosing the static site through its card's
    // action goes on to the name step, whose Next is Create since the template has no versions.
    const std::string read = run_reader("wizard_reader.py", {"wizard/card/static-site"}, window::UiLanguage::english);
    EXPECT_EQ(read,
              "wizard panel New project\n"
              "list gone\n"
              "steps list box Steps:\n"
              "  wizard/step/0 list item Template [selected enabled showing] 1 of 3\n"
              "  wizard/step/1 list item Name and folder [enabled showing] 2 of 3\n"
              "  wizard/step/2 list item Versions [enabled showing] 3 of 3\n"
              "title heading What are you building? [enabled showing]\n"
              "cards list box Templates:\n"
              "  wizard/card/php-app list item PHP app, An empty PHP project with a public folder, PHP, nginx "
              "[focusable selected enabled showing] 1 of 8\n"
              "  wizard/card/zephcms list item ZephCMS, A ZephCMS site; opens in ZephCMS Studio, PHP, MariaDB, "
              "Composer [focusable enabled showing] 2 of 8\n"
              "  wizard/card/laravel list item Laravel, A new Laravel app through Composer, PHP, MariaDB, Composer "
              "[focusable enabled showing] 3 of 8\n"
              "  wizard/card/wordpress list item WordPress, Latest WordPress with its database ready, PHP, MariaDB, "
              "Apache [focusable enabled showing] 4 of 8\n"
              "  wizard/card/node-app list item Node app, A Node.js project; its dev server runs behind the project "
              "address, Node.js [focusable enabled showing] 5 of 8\n"
              "  wizard/card/python-app list item Python app, A Python project with its own .venv, served at the "
              "project address, Python, pip [focusable enabled showing] 6 of 8\n"
              "  wizard/card/static-site list item Static site, HTML, CSS and JavaScript files served as they are, "
              "nginx [focusable enabled showing] 7 of 8\n"
              "  wizard/card/database-only list item Database only, A database and user, no website, MariaDB "
              "[focusable enabled showing] 8 of 8\n"
              "chosen: wizard/card/php-app\n"
              "wizard/add-folder push button Add an existing folder… [focusable enabled showing]\n"
              "wizard/from-backup push button From a backup… [focusable enabled showing]\n"
              "wizard/cancel push button Cancel [focusable enabled showing] key Esc\n"
              "wizard/next push button Next [focusable enabled showing] key Enter\n"
              "card actions click\n"
              "title heading Name and folder [enabled showing]\n"
              "steps list box Steps:\n"
              "  wizard/step/0 list item Template, done [enabled showing] 1 of 2\n"
              "  wizard/step/1 list item Name and folder [selected enabled showing] 2 of 2\n"
              "folder entry Made in [enabled showing] help The project folder: "
              "<temp>/home/Zephrakon/projects/static-site\n"
              "  text <temp>/home/Zephrakon/projects\n"
              "name field text Name [focusable enabled editable showing] help Its address: "
              "http://static-site.localhost" +
                  port +
                  "\n"
                  "  at wizard/name in wizard after wizard/title, met 1 time(s)\n"
                  "  text static-site\n"
                  "cards gone\n"
                  "wizard/browse push button Browse… [focusable enabled showing]\n"
                  "wizard/cancel push button Cancel [focusable enabled showing] key Esc\n"
                  "wizard/back push button Back [focusable enabled showing]\n"
                  "wizard/next push button Create [focusable enabled showing] key Enter\n"
                  "cancelled: the list is back\n"
                  "direction marks: none\n");
    EXPECT_FALSE(main_->wizard().open());
}

}  // namespace
}  // namespace zephrakon::window
