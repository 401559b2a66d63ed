// The settings window as a screen reader reads it: on an Xvfb, a session bus and an
// accessibility bus of the test's own, pyatspi scripts read its page tabs and the General page's
// choices and toggle start at login through the switch's action, which writes the autostart
// entry; and read the Ports and HTTPS and PHP pages, which the test opens with their data when the
// script asks, with their items' help texts, their reading order and each edit line once, in its
// card.
#include <filesystem>
#include <optional>
#include <sstream>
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
    // The order matters: the display and buses are checked first, then the environment is set, and
    // only then are the worker and the window made, so both start under the test's own settings.
    void SetUp() override
    {
        loop_ = test::reader_loop();
        // A fatal failure inside a helper only leaves the helper. This macro makes SetUp return
        // too, so no window is made without a working reader setup.
        ASSERT_NO_FATAL_FAILURE(test::assert_reader_ready(loop_));
        // The autostart entry is looked for under this folder, so the toggle test leaves the
        // configuration of whoever runs it alone.
        environment_.set("XDG_CONFIG_HOME", (temp_.path() / "config").string());
        environment_.set("ZEPHRAKON_INSTANCE", "");
        environment_.set("ZEPHRAKON_THEME", "light");
        stand_in_.emplace();
        WindowSettings settings;
        // This is the stored choice, which makes "English" the selected radio button in the first
        // test. The UiLanguage passed to the window below is a separate argument.
        settings.language = LanguageChoice::english;
        window_ = std::make_unique<SettingsWindow>(UiLanguage::english, settings, &stand_in_->worker(), SettingsOwner{},
                                                   temp_.path() / "data");
        auto made = window_->create(std::nullopt, std::nullopt);
        ASSERT_TRUE(made.ok()) << made.error();
    }

    void TearDown() override
    {
        // TearDown runs even after SetUp fails, and window_ is still null if it stopped before the
        // window was made.
        if (window_)
            window_->destroy_window();
    }

    // Runs the script until it ends, rendering the window meanwhile; `step` runs each turn.
    // Gives what the script printed.
    std::string read(const std::string& script, std::vector<std::string> arguments,
                     const std::function<void()>& step = {})
    {
        // Each call writes to this same path in the test's temporary folder, and the text is read
        // back once the wait is over.
        const fs::path output = temp_.path() / "reader.txt";
        // The process id goes in front, so a script's own arguments start at the second place. The
        // vector is taken by value, so the caller's list stays as it was.
        arguments.insert(arguments.begin(), std::to_string(::getpid()));
        auto reader =
            test::start_reader(std::string(ZEPHRAKON_SOURCE_DIR "/tests/window/settings/") + script, arguments, output);
        // ASSERT_TRUE can't be used in a function that returns a value, so the failure is recorded
        // here and the function returns by hand. The empty text then fails the caller's comparison
        // as well.
        EXPECT_TRUE(reader);
        if (!reader)
            return {};
        // The window lives on this thread, so the wait has to keep the loop turning: a blocking
        // wait would stop both the rendering and `step`. After 120 seconds a failure is recorded,
        // and whatever the script has printed by then is still returned, which shows how far it
        // got.
        EXPECT_TRUE(loop_->run_until(
            [&] {
                // The step comes before the render, so a page it opens is drawn in the same turn.
                // The default `step` is an empty function, which tests as false and is skipped.
                if (step)
                    step();
                (void)window_->window()->render();
                return !reader->running();
            },
            120s));
        return test::read_text(output);
    }

    // A page the pages' script reads: the word it asks for, the page's title and number, what the
    // service has said before the page opens (a page looks for its runtime as it opens) and its reply
    // to the request it sends as it opens.
    struct PageData {
        std::string word;
        std::string title;
        // Counts the tabs from 0 in the order the first test reads them: General is 0, PHP 2,
        // Ports & HTTPS 3, Database 4 and Apache 5.
        std::int32_t number = 0;
        Snapshot before;
        // A function and not a ready snapshot, because the reply must carry the id of a request
        // that isn't sent until the page opens. Rows must set it: read_pages() calls it without a
        // null check.
        Snapshot (*reply)(RequestId request) = nullptr;
    };

    // What settings_pages_reader.py reads of the pages, each opened with its data when asked.
    std::string read_pages(const std::vector<PageData>& pages)
    {
        // The script asks for a page by writing its word and a newline to this file; the step
        // below looks for the file on each turn of the loop.
        const fs::path commands = temp_.path() / "commands";
        // With the process id that read() adds, the script for the Ports and PHP test gets: the
        // id, this path, "ports=Ports & HTTPS" and "php=PHP".
        std::vector<std::string> arguments{commands.string()};
        for (const auto& page : pages)
            arguments.push_back(page.word + "=" + page.title);
        // Capturing by reference is sound here because read() runs the step only while it waits,
        // so `commands` and `pages` are still alive on each call.
        return read("settings_pages_reader.py", arguments, [&] {
            if (!fs::exists(commands))
                return;
            const auto word = test::read_text(commands);
            for (const auto& page : pages) {
                // The newline is part of the match: "php" followed by a newline opens the PHP
                // page, while "php" alone matches no row.
                if (word != page.word + "\n")
                    continue;
                // This state has to arrive before open_page(): a page that opened without its
                // runtime known would have nothing to ask the service about.
                window_->on_service_reply(page.before);
                // Taken before the page opens, because opening sends the request that uses this
                // id. Asked for afterwards, it would name a later request, and the reply built
                // from it wouldn't answer the page's own.
                const RequestId load = stand_in_->next_request();
                window_->open_page(page.number);
                // The reply is handed straight to the window on this thread, so the page has its
                // data before this turn's render.
                window_->on_service_reply(page.reply(load));
            }
            // Removing the file marks the request as handled. If it stayed, the next turn would
            // find the same word and open the page again.
            fs::remove(commands);
        });
    }

    // Borrowed from test::reader_loop(); the fixture never deletes it.
    platform::UiLoop* loop_ = nullptr;
    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::optional<test::StandInWorker> stand_in_;
    std::unique_ptr<SettingsWindow> window_;
};

TEST_F(SettingsWindowReader, TheTabsAndChoicesReadRightAndTheSwitchActs)
{
    // The whole output is compared, so an extra, missing or reordered item fails too. The last two
    // lines are the same switch before and after its action: "checked" appears only in the second.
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
    // The reader's "checked" state shows only that the switch moved; the file shows that the
    // setting took effect. It lies under the XDG_CONFIG_HOME that SetUp chose.
    EXPECT_TRUE(fs::exists(temp_.path() / "config" / "autostart" / "zephrakon.desktop"));
}

// The base that each reply below copies and extends: a connected service with PHP 8.2.26 installed
// and used by one project, "shop".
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
    // These values decide the states expected below: "custom" selects "Other ports", `https`
    // checks the first switch, and `shared_https` leaves the second unchecked. The id at the end
    // ties the result to the page's request.
    snapshot.web_results.push_back(
        {"get",
         json{{"ports", "custom"}, {"http_port", 8081}, {"https_port", 8444}, {"https", true}, {"shared_https", false}},
         "", id});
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
    // Two of the three extensions are on, which gives "2 of 3 on"; curl counts although it is
    // marked missing, and reads "not in this PHP". With nothing in `changed`, Discard and Save
    // read without "enabled", and the single entry in `used_by` gives "PHP for 1 project".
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
    // The local `read` hides the fixture's read() for the rest of the test. In the php.ini card
    // the expected order is by rows of four: four labels, then their four fields, and so on, not
    // each label followed by its field.
    auto read = read_pages(
        {{"ports", "Ports & HTTPS", 3, connected(), ports_reply}, {"php", "PHP", 2, connected(), php_reply}});
    // Each item is named by its first text and described by the next; a card's heading comes first;
    // an edit line is there once, as the real line, read in its card at its place.
    EXPECT_EQ(
        read,
        "page Ports & HTTPS\n"
        "  heading: Ports & HTTPS [enabled showing]\n"
        "  label: Where Zephrakon's web server listens, and HTTPS for your projects. Changes take effect at once. "
        "[enabled showing]\n"
        "  grouping ports/card/web: Web ports [enabled showing]\n"
        "    heading: Web ports [enabled showing]\n"
        "    radio button ports/choice/0: Automatic | 80 and 443 when they're free, else 8080 and 8443. [enabled "
        "showing]\n"
        "    radio button ports/choice/1: 80 and 443 | Addresses without a port, such as https://myproject.localhost. "
        "[enabled showing]\n"
        "    radio button ports/choice/2: 8080 and 8443 | Addresses with the port, such as "
        "https://myproject.localhost:8443. [enabled showing]\n"
        "    radio button ports/choice/3: Other ports | Two port numbers of your own. [selected enabled showing]\n"
        "    label: http port [enabled showing]\n"
        "    label: https port [enabled showing]\n"
        "    text ports/http: http port [enabled showing]\n"
        "    text ports/https: https port [enabled showing]\n"
        "    push button ports/use: Use these ports [enabled showing]\n"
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
        "edit line http port in ports/card/web\n"
        "edit line https port in ports/card/web\n"
        "page PHP\n"
        "  heading: PHP [enabled showing]\n"
        "  label: The defaults for every project and shared sites on this version. A project can change them in its "
        "own panel. [enabled showing]\n"
        "  combo box php/version: PHP, Version = PHP 8.2.26 [enabled showing]\n"
        "  grouping php/card/extensions: Extensions [enabled showing]\n"
        "    heading: Extensions [enabled showing]\n"
        "    label: · 2 of 3 on [enabled showing]\n"
        "    text php/find: Find an extension [enabled showing]\n"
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
        "    text php/field/memory_limit: memory_limit [enabled showing]\n"
        "    text php/field/upload_max_filesize: upload_max_filesize [enabled showing]\n"
        "    text php/field/post_max_size: post_max_size [enabled showing]\n"
        "    text php/field/max_execution_time: max_execution_time [enabled showing]\n"
        "    label: max_input_vars [enabled showing]\n"
        "    label: date.timezone [enabled showing]\n"
        "    label: display_errors [enabled showing]\n"
        "    label: error_reporting [enabled showing]\n"
        "    text php/field/max_input_vars: max_input_vars [enabled showing]\n"
        "    text php/field/date.timezone: date.timezone [enabled showing]\n"
        "    combo box php/field/display_errors: display_errors = default [enabled showing]\n"
        "    combo box php/field/error_reporting: error_reporting = default [enabled showing]\n"
        "    label: Your own lines come after these fields and win over them. They're kept for this PHP version and "
        "stay after updates. [enabled showing]\n"
        "  push button php/discard: Discard [showing]\n"
        "  push button php/save: Save [showing]\n"
        "  label: Applies when saved: PHP for 1 project restarts (under a second). [enabled showing]\n"
        "edit line Find an extension in php/card/extensions\n"
        "edit line memory_limit in php/card/ini\n"
        "edit line upload_max_filesize in php/card/ini\n"
        "edit line post_max_size in php/card/ini\n"
        "edit line max_execution_time in php/card/ini\n"
        "edit line max_input_vars in php/card/ini\n"
        "edit line date.timezone in php/card/ini\n");
}

// The Database page's card, as the reply to request `id` brings it.
Snapshot database_reply(RequestId id)
{
    auto snapshot = connected();
    // Replaces the PHP entry from connected(), so MariaDB is the only installed runtime in this
    // snapshot; `runtime_list` still names PHP.
    snapshot.installed_runtimes = {{"mariadb", {"10.11.6"}}};
    snapshot.installed_runtimes_loaded = true;
    snapshot.databases = {
        {"servers", {{{"series", "10.11"}, {"version", "10.11.6"}, {"state", "running"}, {"port", 3307}}}}};
    // `known_options` names three options, yet the test expects eight option fields, so the page's
    // fields don't depend on this list alone. The port has a field of its own, db/port.
    snapshot.method_results = {{"database.get", "10.11", json::parse(R"({
        "series": "10.11", "version": "10.11.6", "port": 3307, "keep_running": false, "kept_by": [],
        "ini": {"max_connections": "300"}, "changed": {}, "custom_ini": "/d/mariadb/10.11/custom.ini",
        "custom_ini_exists": false, "known_options": ["max_allowed_packet", "max_connections", "port"],
        "used_by": ["shop"], "databases": ["shop"], "server": {"series": "10.11", "state": "running", "port": 3307}})"),
                                "", id}};
    return snapshot;
}

// The Apache page's card, as the reply to request `id` brings it.
Snapshot apache_reply(RequestId id)
{
    auto snapshot = connected();
    MethodResult reply;
    reply.method = "apache.get";
    reply.request = id;
    // `chosen` is null, so no version is picked by name, and "expires" has no "on" key at all,
    // unlike "rewrite".
    reply.result = json::parse(R"({"version": "2.4.62", "chosen": null, "versions": ["2.4.62"], "used_by": ["shop"],
        "running": true, "modules": [{"name": "rewrite", "on": true, "kind": "default"},
                                     {"name": "expires", "kind": "optional"}]})");
    snapshot.method_results.push_back(std::move(reply));
    return snapshot;
}

// The Database and Apache pages' real lines, each read once, in the card it lies on (the whole
// pages' reading is in the failure message).
TEST_F(SettingsWindowReader, DatabaseAndApacheLinesReadOnceInTheirCards)
{
    // The Database page needs its MariaDB runtime and server known before it opens, so its own
    // reply serves as the earlier state too, with 0 in place of a request id. The reply with the
    // real id follows once the page is open. For Apache, connected() is enough.
    auto read = read_pages(
        {{"db", "Database", 4, database_reply(0), database_reply}, {"apache", "Apache", 5, connected(), apache_reply}});
    std::string lines;
    std::istringstream in(read);
    for (std::string line; std::getline(in, line);) {
        // The blanks around "text" let both "    text db/port" and "    password text
        // db/new-password" through, while page titles and edit lines are matched at the start of
        // the line. Headings, labels and buttons drop out, so a change in their wording doesn't
        // break this test.
        if (line.starts_with("page ") || line.starts_with("edit line ") || line.find(" text ") != std::string::npos)
            lines += line + "\n";
    }
    // Each field must appear twice, once in the page's reading and once as an edit line with its
    // card: ten of each for Database, one of each for Apache. A line read twice, or in the wrong
    // card, breaks the match.
    EXPECT_EQ(lines,
              "page Database\n"
              "    text db/port: Port [enabled showing]\n"
              "    text db/field/max_allowed_packet: max_allowed_packet [enabled showing]\n"
              "    text db/field/innodb_buffer_pool_size: innodb_buffer_pool_size [enabled showing]\n"
              "    text db/field/max_connections: max_connections [enabled showing]\n"
              "    text db/field/wait_timeout: wait_timeout [enabled showing]\n"
              "    text db/field/character_set_server: character-set-server [enabled showing]\n"
              "    text db/field/collation_server: collation-server [enabled showing]\n"
              "    text db/field/sql_mode: sql_mode [enabled showing]\n"
              "    text db/field/default_time_zone: default-time-zone [enabled showing]\n"
              "    password text db/new-password: New password [enabled showing]\n"
              "edit line Port in db/card/server\n"
              "edit line max_allowed_packet in db/card/ini\n"
              "edit line innodb_buffer_pool_size in db/card/ini\n"
              "edit line max_connections in db/card/ini\n"
              "edit line wait_timeout in db/card/ini\n"
              "edit line character-set-server in db/card/ini\n"
              "edit line collation-server in db/card/ini\n"
              "edit line sql_mode in db/card/ini\n"
              "edit line default-time-zone in db/card/ini\n"
              "edit line New password in db/card/root\n"
              "page Apache\n"
              "    text apache/find: Find a module [enabled showing]\n"
              "edit line Find a module in apache/card/modules\n")
        << read;
}

}  // namespace
}  // namespace zephrakon::window
