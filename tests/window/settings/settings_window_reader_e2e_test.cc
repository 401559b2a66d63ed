// The settings window as a screen reader reads it: on an Xvfb, a session bus and an
// accessibility bus of the test's own, pyatspi scripts read its page tabs and the General page's
// choices and toggle start at login through the switch's action, which writes the autostart
// entry; and read the Ports and HTTPS and PHP pages, which the test opens with their data when the
// script asks, with their items' help texts, their reading order and each edit line once.
#include <filesystem>
#include <optional>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/accessibility_bus.h"
#include "tests/support/environment_guard.h"
#include "tests/support/reader_display.h"
#include "tests/support/temp_folder.h"
#include "tests/window/settings/stand_in_worker.h"
#include "window/settings/settings_window.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace std::chrono_literals;

class SettingsWindowReader : public testing::Test {
protected:
    void SetUp() override
    {
        loop_ = test::reader_loop();
        ASSERT_NO_FATAL_FAILURE(test::assert_reader_ready(loop_));
        environment_.set("XDG_CONFIG_HOME", (temp_.path() / "config").string());
        environment_.set("ZEPHRAKON_INSTANCE", "");
        environment_.set("ZEPHRAKON_THEME", "light");
        stand_in_.emplace();
        WindowSettings settings;
        settings.language = LanguageChoice::english;
        window_ = std::make_unique<SettingsWindow>(UiLanguage::english, settings, &stand_in_->worker(), SettingsOwner{},
                                                   temp_.path() / "data");
        auto made = window_->create(std::nullopt, std::nullopt);
        ASSERT_TRUE(made.ok()) << made.error();
    }

    void TearDown() override
    {
        if (window_)
            window_->destroy_window();
    }

    // Runs the script until it ends, rendering the window meanwhile; `step` runs each turn.
    // Gives what the script printed.
    std::string read(const std::string& script, std::vector<std::string> arguments,
                     const std::function<void()>& step = {})
    {
        const fs::path output = temp_.path() / "reader.txt";
        arguments.insert(arguments.begin(), std::to_string(::getpid()));
        auto reader =
            test::start_reader(std::string(ZEPHRAKON_SOURCE_DIR "/tests/window/settings/") + script, arguments, output);
        EXPECT_TRUE(reader);
        if (!reader)
            return {};
        EXPECT_TRUE(loop_->run_until(
            [&] {
                if (step)
                    step();
                (void)window_->window()->render();
                return !reader->running();
            },
            120s));
        return test::read_text(output);
    }

    platform::UiLoop* loop_ = nullptr;
    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::optional<test::StandInWorker> stand_in_;
    std::unique_ptr<SettingsWindow> window_;
};

TEST_F(SettingsWindowReader, TheTabsAndChoicesReadRightAndTheSwitchActs)
{
    EXPECT_EQ(read("settings_window_reader.py", {}),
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
    EXPECT_TRUE(fs::exists(temp_.path() / "config" / "autostart" / "zephrakon.desktop"));
}

Snapshot connected()
{
    Snapshot snapshot;
    snapshot.state = ConnectionState::connected;
    snapshot.installed_runtimes = {{"php", {"8.2.26"}}};
    snapshot.runtime_list = json::parse(R"({"installed": [
        {"name": "php", "version": "8.2.26", "folder": "8.2.26", "used_by": ["shop"]}]})");
    return snapshot;
}

// The Ports page's web settings, as the reply to request `id` brings them.
Snapshot ports_reply(RequestId id)
{
    auto snapshot = connected();
    snapshot.web_results.push_back({"get", json{{"ports", "auto"}, {"https", true}, {"shared_https", false}}, "", id});
    return snapshot;
}

// The PHP page's card, as the reply to request `id` brings it.
Snapshot php_reply(RequestId id)
{
    auto snapshot = connected();
    RequestResult card;
    card.label = "_settings";
    card.series = "8.2";
    card.request = id;
    card.result = json::parse(R"({"series": "8.2", "version": "8.2.26", "extensions_fixed": false,
        "extensions": [{"name": "opcache", "on": true, "base": true}, {"name": "curl", "on": true, "missing": true},
                       {"name": "intl", "on": false}],
        "ini": {"memory_limit": "128M"}, "changed": {},
        "custom_ini": "/d/php/8.2/custom.ini", "custom_ini_exists": false, "used_by": ["shop"],
        "known_ini": ["date.timezone", "display_errors", "error_reporting", "max_execution_time", "max_input_vars",
                      "memory_limit", "post_max_size", "upload_max_filesize"]})");
    snapshot.request_results.push_back(std::move(card));
    return snapshot;
}

TEST_F(SettingsWindowReader, PortsAndPhpReadInOrderWithTheirHelpAndEachLineOnce)
{
    const fs::path commands = temp_.path() / "commands";
    auto read_pages = read("settings_pages_reader.py", {commands.string(), "ports=Ports & HTTPS", "php=PHP"}, [&] {
        if (!fs::exists(commands))
            return;
        bool ports = test::read_text(commands) == "ports\n";
        window_->on_service_reply(connected());
        const RequestId load = stand_in_->next_request();
        window_->open_page(ports ? 3 : 2);
        window_->on_service_reply(ports ? ports_reply(load) : php_reply(load));
        fs::remove(commands);
    });
    // Each item is named by its first text and described by the next; a card's heading comes first;
    // an edit line is there once, as the real line.
    EXPECT_EQ(
        read_pages,
        "page Ports & HTTPS\n"
        "  heading: Ports & HTTPS [enabled showing]\n"
        "  label: Where Zephrakon's web server listens, and HTTPS for your projects. Changes take effect at once. "
        "[enabled showing]\n"
        "  grouping ports/card/web: Web ports [enabled showing]\n"
        "    heading: Web ports [enabled showing]\n"
        "    radio button ports/choice/0: Automatic | 80 and 443 when they're free, else 8080 and 8443. [selected "
        "enabled showing]\n"
        "    radio button ports/choice/1: 80 and 443 | Addresses without a port, such as https://myproject.localhost. "
        "[enabled showing]\n"
        "    radio button ports/choice/2: 8080 and 8443 | Addresses with the port, such as "
        "https://myproject.localhost:8443. [enabled showing]\n"
        "    radio button ports/choice/3: Other ports | Two port numbers of your own. [enabled showing]\n"
        "    label: Nothing is served now, so no port is in use. [enabled showing]\n"
        "  grouping ports/card/https: HTTPS [enabled showing]\n"
        "    heading: HTTPS [enabled showing]\n"
        "    toggle button ports/switch/0: HTTPS for projects | Projects open at https://<name>.localhost, and their "
        "http addresses go there too. [checked enabled showing]\n"
        "    toggle button ports/switch/1: Shared sites over HTTPS | Only https://localhost/<folder>/ gets HTTPS; "
        "<folder>.localhost stays http. [enabled showing]\n"
        "    label: HTTPS starts once your browsers trust Zephrakon's certificate authority, below. [enabled showing]\n"
        "  grouping ports/card/ca: Zephrakon's certificate authority [enabled showing]\n"
        "    heading: Zephrakon's certificate authority [enabled showing]\n"
        "    label: There isn't one yet. Trust makes it and adds it to your browsers. [enabled showing]\n"
        "    push button ports/trust: Trust [enabled showing]\n"
        "    label: It only works for localhost addresses, so it can't be misused for real websites. [enabled "
        "showing]\n"
        "edit line http port\n"
        "edit line https port\n"
        "page PHP\n"
        "  heading: PHP [enabled showing]\n"
        "  label: The defaults for every project and shared sites on this version. A project can change them in its "
        "own panel. [enabled showing]\n"
        "  combo box php/version: PHP, Version = PHP 8.2.26 [enabled showing]\n"
        "  grouping php/card/extensions: Extensions [enabled showing]\n"
        "    heading: Extensions [enabled showing]\n"
        "    label: · 2 of 3 on [enabled showing]\n"
        "    check box php/ext/opcache: opcache [checked enabled showing]\n"
        "    check box php/ext/curl: curl | not in this PHP [checked enabled showing]\n"
        "    check box php/ext/intl: intl [enabled showing]\n"
        "    label: opcache is always on (it's what makes PHP fast). [enabled showing]\n"
        "  grouping php/card/ini: php.ini [enabled showing]\n"
        "    heading: php.ini [enabled showing]\n"
        "    label: · the settings people change most [enabled showing]\n"
        "    push button php/final-ini: Show the final php.ini [enabled showing]\n"
        "    push button php/edit-ini: Add your own php.ini lines… [enabled showing]\n"
        "    label: memory_limit [enabled showing]\n"
        "    label: upload_max_filesize [enabled showing]\n"
        "    label: post_max_size [enabled showing]\n"
        "    label: max_execution_time [enabled showing]\n"
        "    label: max_input_vars [enabled showing]\n"
        "    label: date.timezone [enabled showing]\n"
        "    label: display_errors [enabled showing]\n"
        "    label: error_reporting [enabled showing]\n"
        "    combo box php/field/display_errors: display_errors = default [enabled showing]\n"
        "    combo box php/field/error_reporting: error_reporting = default [enabled showing]\n"
        "    label: Your own lines come after these fields and win over them. They're kept for this PHP version and "
        "stay after updates. [enabled showing]\n"
        "  push button php/discard: Discard [showing]\n"
        "  push button php/save: Save [showing]\n"
        "  label: Applies when saved: PHP for 1 project restarts (under a second). [enabled showing]\n"
        "edit line Find an extension\n"
        "edit line memory_limit\n"
        "edit line upload_max_filesize\n"
        "edit line post_max_size\n"
        "edit line max_execution_time\n"
        "edit line max_input_vars\n"
        "edit line date.timezone\n");
}

}  // namespace
}  // namespace zephrakon::window
