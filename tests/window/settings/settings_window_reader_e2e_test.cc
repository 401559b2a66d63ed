// The settings window as a screen reader reads it: on an Xvfb, a session bus and an
// accessibility bus of the test's own, a pyatspi script reads its page tabs and the General
// page's choices, and toggles start at login through the switch's action, which writes the
// autostart entry.
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/accessibility_bus.h"
#include "tests/support/environment_guard.h"
#include "tests/support/reader_display.h"
#include "tests/support/temp_folder.h"
#include "window/settings/settings_window.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SettingsWindowReader, TheTabsAndChoicesReadRightAndTheSwitchActs)
{
    auto* loop = test::reader_loop();
    ASSERT_NO_FATAL_FAILURE(test::assert_reader_ready(loop));
    test::TempFolder temp;
    test::EnvironmentGuard environment;
    environment.set("XDG_CONFIG_HOME", (temp.path() / "config").string());
    environment.set("ZEPHRAKON_INSTANCE", "");
    environment.set("ZEPHRAKON_THEME", "light");
    WindowSettings settings;
    settings.language = LanguageChoice::english;
    SettingsWindow window(UiLanguage::english, settings, nullptr, SettingsOwner{}, temp.path() / "data");
    auto made = window.create(std::nullopt, std::nullopt);
    ASSERT_TRUE(made.ok()) << made.error();
    const fs::path output = temp.path() / "reader.txt";
    auto reader = test::start_reader(ZEPHRAKON_SOURCE_DIR "/tests/window/settings/settings_window_reader.py",
                                     {std::to_string(::getpid())}, output);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(loop->run_until(
        [&] {
            (void)window.window()->render();
            return !reader->running();
        },
        120s));
    EXPECT_EQ(test::read_text(output),
              "page tab General [selected enabled]\n"
              "page tab Runtimes [enabled]\n"
              "page tab PHP [enabled]\n"
              "page tab Ports & HTTPS [enabled]\n"
              "page tab Database [enabled]\n"
              "page tab Apache [enabled]\n"
              "page tab Folders [enabled]\n"
              "page tab Shared sites [enabled]\n"
              "radio button Same as the system [enabled]\n"
              "radio button English [selected enabled]\n"
              // The theme card's first choice, which is the one in force.
              "radio button Same as the system [selected enabled]\n"
              "toggle button Start when I log in [enabled]\n"
              "after toggle toggle button Start when I log in [checked enabled]\n");
    EXPECT_TRUE(fs::exists(temp.path() / "config" / "autostart" / "zephrakon.desktop"));
    window.destroy_window();
}

}  // namespace
}  // namespace zephrakon::window
