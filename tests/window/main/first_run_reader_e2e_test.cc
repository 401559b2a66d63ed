// The first-run page and the update bar as a screen reader reads them: a new data folder, a real
// zephrakond and the local runtime feed, the window on an Xvfb, a session bus and an
// accessibility bus of the test's own, and a pyatspi script that reads each step, hears it
// announced and presses the buttons through their actions; and the bar while the feed offers a
// newer Zephrakon, downloading, then ready and announced, until Later hides it. And a reader that
// only listens while the keyboard chooses a language (the window is made again) and opens the
// settings window.
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

#include "client/service_client.h"
#include "platform/ui/synthetic_input.h"
#include "tests/support/environment_guard.h"
#include "tests/support/missing_package.h"
#include "tests/support/reader_display.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/runtime_feed.h"
#include "tests/support/service_process.h"
#include "tests/support/unique_instance.h"
#include "tests/window/main/window_service_test.h"
#include "window/main/main_window.h"
#include "window/settings/settings_window.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class FirstRunReaderTest : public test::WindowServiceTest<test::ReaderDisplayTest> {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::ReaderDisplayTest::SetUp());
#ifndef ZEPHRAKON_TEST_OVERRIDES
        GTEST_SKIP() << "only a build with ZEPHRAKON_TEST_OVERRIDES=ON reads the release settings from the environment";
#endif
        use_private_instance("frreader", test::RuntimeFolder::the_buses);
    }

    void start(const test::RuntimeFeed::Options& options)
    {
        std::string error;
        feed_ = test::RuntimeFeed::start(options, error);
        ASSERT_NE(feed_, nullptr) << error;
        ASSERT_TRUE(feed_->find("nginx")) << test::missing_package("nginx");
        ASSERT_NO_FATAL_FAILURE(start_service(feed_->environment()));
    }

    void open_window()
    {
        ASSERT_NO_FATAL_FAILURE(open_main(UiLanguage::english, read_window_prefs(data())));
    }

    // Runs the reader script in `mode` while the window runs, and gives what it printed, with the
    // test's own folder read the same each run. The script asks for the update check, once it
    // listens, through a file that the test removes when done.
    std::string read_window(const std::string& mode)
    {
        const fs::path commands = temp_.path() / "commands";
        const fs::path output = temp_.path() / "reader.txt";
        auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/window/main/first_run_reader.py",
                                         {std::to_string(::getpid()), mode, commands.string()}, output);
        EXPECT_TRUE(reader);
        if (!reader)
            return {};
        EXPECT_TRUE(loop_->run_until(
            [&] {
                (void)main_->native()->render();
                if (fs::exists(commands)) {
                    (void)call("updates.check", json::object());
                    fs::remove(commands);
                }
                return !reader->running();
            },
            240s));
        return test::reader_output(output, temp_.path());
    }

    // The window that has the keyboard's window: the settings window while it is open.
    platform::NativeWindow* keyboard_window()
    {
        SettingsWindow* settings = main_->settings_window();
        return settings != nullptr && settings->exists() ? settings->native() : main_->native();
    }

    // Presses the key the word names, then waits until the window it leaves the keyboard in (the
    // window made again after "choose", the settings window after "settings") has it.
    void press(const std::string& word)
    {
        platform::NativeWindow* window = keyboard_window();
        const platform::NativeWindow* before = main_->native();
        if (word == "tab")
            platform::press_key(*window, platform::VK_TAB);
        else if (word == "backtab")
            platform::press_key(*window, platform::VK_TAB, platform::KeyModifier::shift);
        else if (word == "choose")
            platform::press_key(*window, platform::VK_SPACE);
        else if (word == "settings")
            platform::press_key(*window, platform::VK_OEM_COMMA, platform::KeyModifier::control);
        else if (word == "escape")
            platform::press_key(*window, platform::VK_ESCAPE);
        else if (word == "activate")
            platform::press_key(*window, platform::VK_RETURN);
        EXPECT_TRUE(loop_->run_until(
            [&] {
                platform::NativeWindow* now = keyboard_window();
                return now != nullptr && now->has_focus() && (word != "choose" || main_->native() != before);
            },
            30s))
            << word;
        settle();
    }

    // Runs what the loop has ready (GTK tells of a widget's focus from an idle): every event of
    // what was done has been sent before the reader is answered.
    void settle()
    {
        EXPECT_TRUE(loop_->run_until([] { return g_main_context_pending(nullptr) == FALSE; }, 30s));
    }

    // Runs keyboard_reader.py with the keys and gives what it printed.
    std::string follow_keys(const std::vector<std::string>& keys)
    {
        const fs::path commands = temp_.path() / "commands";
        const fs::path output = temp_.path() / "reader.txt";
        std::vector<std::string> arguments{std::to_string(::getpid()), commands.string()};
        arguments.insert(arguments.end(), keys.begin(), keys.end());
        auto reader =
            test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/window/main/keyboard_reader.py", arguments, output);
        EXPECT_TRUE(reader);
        if (!reader)
            return {};
        EXPECT_TRUE(loop_->run_until(
            [&] {
                if (const std::string word = test::take_reader_command(commands); !word.empty() && word != "sync")
                    press(word);
                return !reader->running();
            },
            240s));
        return test::reader_output(output, temp_.path());
    }

    std::unique_ptr<test::RuntimeFeed> feed_;
};

TEST_F(FirstRunReaderTest, EachStepIsReadAndAnnouncedUntilThePageCloses)
{
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx,composer";
    ASSERT_NO_FATAL_FAILURE(start(options));
    open_window();
    const std::string read = read_window("page");
    // The page opens before the reader listens, so its first step is read, not heard.
    EXPECT_EQ(
        read,
        "panel first-run: Welcome to Zephrakon [enabled]\n"
        "  list box first-run/steps: Steps [enabled]\n"
        "    list item first-run/step/0: Language [selected enabled]\n"
        "    list item first-run/step/1: Runtimes [enabled]\n"
        "    list item first-run/step/2: Ready [enabled]\n"
        "  heading first-run/title: Welcome to Zephrakon [enabled]\n"
        "  label first-run/intro: PHP, Node.js, Python and MariaDB projects on this computer, each with its own "
        "versions and an https address. First, pick the language for Zephrakon. [enabled]\n"
        "  grouping first-run/langs: Language [enabled]\n"
        "    radio button first-run/lang/0: Same as the system [selected enabled]\n"
        "    radio button first-run/lang/1: English [enabled]\n"
        "    radio button first-run/lang/2: العربية [enabled]\n"
        "    radio button first-run/lang/3: کوردی [enabled]\n"
        "  label first-run/lang-note: The page changes at once. Later: Settings → General, with the theme and Start "
        "when I log in. [enabled]\n"
        "  label first-run/footer-text: No account and nothing sent about you. Every download is checked against "
        "Zephrakon's signed list. [enabled]\n"
        "  push button first-run/skip: Skip setup [enabled]\n"
        "  push button first-run/next: Next [enabled]\n"
        "panel first-run: What should Zephrakon download now? [enabled]\n"
        "  list box first-run/steps: Steps [enabled]\n"
        "    list item first-run/step/0: Language, done [enabled]\n"
        "    list item first-run/step/1: Runtimes [selected enabled]\n"
        "    list item first-run/step/2: Ready [enabled]\n"
        "  heading first-run/title: What should Zephrakon download now? [enabled]\n"
        "  label first-run/intro: Each file is checked before it's used. Other versions, and removing these, are in "
        "Settings → Runtimes. A project that needs something missing offers to download it. [enabled]\n"
        "  grouping first-run/offers: Runtimes [enabled]\n"
        "    check box first-run/offer/composer: Composer 2, PHP packages, <size> [checked enabled]\n"
        "    check box first-run/offer/nginx: nginx 1.22, always included; it serves every project, <size> [checked]\n"
        "  label first-run/cert: While the files download, Zephrakon's certificate is added to your browsers, so "
        "projects open on https without warnings. It only works for .localhost addresses, and needs no administrator "
        "rights. [enabled]\n"
        "  label first-run/footer-text: <size> to download · kept in your user folder [enabled]\n"
        "  push button first-run/skip: Skip setup [enabled]\n"
        "  push button first-run/back: Back [enabled]\n"
        "  push button first-run/without: Continue without downloading [enabled]\n"
        "  push button first-run/next: Download and continue [enabled]\n"
        "panel first-run: Zephrakon is ready [enabled]\n"
        "  list box first-run/steps: Steps [enabled]\n"
        "    list item first-run/step/0: Language, done [enabled]\n"
        "    list item first-run/step/1: Runtimes, done [enabled]\n"
        "    list item first-run/step/2: Ready [selected enabled]\n"
        "  heading first-run/title: Zephrakon is ready [enabled]\n"
        "  label first-run/summary/runtimes: Runtimes, Nothing downloaded yet; a project offers what it needs. "
        "[enabled]\n"
        "  label first-run/summary/https: HTTPS, Not trusted: projects open on http. Trust it any time in Settings → "
        "Ports & HTTPS. [enabled]\n"
        "  label first-run/summary/folder: New projects go in, <temp>/home/Zephrakon/projects [enabled]\n"
        "  push button first-run/change: Change…, New projects go in [enabled]\n"
        "  push button first-run/create: Create your first project [enabled]\n"
        "  push button first-run/add: Add an existing folder [enabled]\n"
        "  label first-run/footer-text: Settings, Shared sites and the tray icon are on the next screen. [enabled]\n"
        "  push button first-run/next: Go to Zephrakon [enabled]\n"
        "page closed\n"
        "said: Step 2 of 3, Runtimes\n"
        "said: Step 3 of 3, Ready\n");
    EXPECT_TRUE(read_window_prefs(data()).first_run_done);
}

// A reader that was listening before: Kurdish, chosen by the keyboard, makes the window again and
// Ctrl+, opens the settings window; each time the reader hears the part with the ring last, not
// the window's drawing area, and the first Tab after it moves the focus it hears.
TEST_F(FirstRunReaderTest, AWindowMadeAgainOrOpenedTellsTheReaderThePartWithTheRing)
{
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    ASSERT_NO_FATAL_FAILURE(start(options));
    open_window();
    ASSERT_TRUE(loop_->run_until([this] { return main_->native()->has_focus(); }, 30s));
    settle();
    // Enter on Skip ("activate") closes the page: no part has the keyboard then, the window has.
    const std::string read = follow_keys({"unread", "tab", "tab", "tab", "tab", "choose", "tab", "backtab", "settings",
                                          "tab", "escape", "tab", "activate"});
    EXPECT_EQ(read,
              "tab -> first-run/lang/0\n"
              "tab -> first-run/lang/1\n"
              "tab -> first-run/lang/2\n"
              "tab -> first-run/lang/3\n"
              "choose -> first-run/lang/3\n"
              "tab -> first-run/skip\n"
              "backtab -> first-run/lang/3\n"
              "settings -> nav/0\n"
              "tab -> nav/1\n"
              "escape -> first-run/lang/3\n"
              "tab -> first-run/skip\n"
              "activate -> panel Zephrakon\n");
    EXPECT_EQ(main_->language(), UiLanguage::central_kurdish);
}

TEST_F(FirstRunReaderTest, TheUpdateBarIsReadWhileItDownloadsAndWhenReady)
{
    // A package big enough for the bar to show its progress for a few seconds at the feed's rate.
    const fs::path package = temp_.path() / "Zephrakon-0.2.0-x64.zpk";
    ASSERT_TRUE(test::write_update_package(package, "0.2.0"));
    test::RuntimeFeed::Options options;
    options.runtimes = "nginx";
    options.app_version = "0.2.0";
    options.app_package = package;
    options.rate = 150'000;
    ASSERT_NO_FATAL_FAILURE(start(options));
    fs::create_directories(data());
    WindowSettings settings;
    settings.first_run_done = true;
    std::string error;
    std::string kept;
    ASSERT_TRUE(test::kept(write_window_prefs(data(), settings, kept), error)) << error;
    open_window();
    ASSERT_TRUE(loop_->run_until(
        [this] {
            (void)main_->native()->render();
            return main_->snapshot().state == ConnectionState::connected;
        },
        60s));
    const std::string read = read_window("bar");
    EXPECT_EQ(read,
              "downloading: Downloading Zephrakon 0.2.0; parts update/text, update/progress, update/cancel; progress "
              "with a value\n"
              "grouping update: Zephrakon 0.2.0 is ready [enabled]\n"
              "  label update/text: <size> · downloaded and checked. Your projects stop for a moment while it updates. "
              "[enabled]\n"
              "  push button update/later: Later [enabled]\n"
              "  push button update/now: Update now [enabled]\n"
              "bar hidden\n"
              "said: Zephrakon 0.2.0 is ready\n");
    ASSERT_TRUE(main_->update_bar().later());
    EXPECT_EQ(main_->update_bar().later()->version, "0.2.0");
}

}  // namespace
}  // namespace zephrakon::window
