/*
 * Checks the rules the window applies to records it has already read: which addresses and names
 * are acceptable, how addresses are built, and what search, labels and log lines show. The runtime
 * tests follow a project's missing texts to a list of downloads and the button's text, and look up
 * server series in a JSON reply. The last test follows the Shared sites card through its states.
 * The functions under test are given all they need as arguments, so each case builds its own small
 * records.
 */
#include "window/projects/project_rules.h"

#include <gtest/gtest.h>

#include "window/projects/missing_runtimes.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

constexpr auto English = UiLanguage::english;

TEST(ProjectRules, LocalAddresses)
{
    const struct {
        const char* text;
        bool local;
    } rows[] = {
        {"http://shop.localhost/", true},     {"https://Shop.LOCALHOST:8443", true},
        {"http://a.b.localhost:65535", true}, {"http://localhost", false},
        {"http://shop.localhost:0", false},   {"http://shop.localhost:123456", false},
        {"http://shop.localhost.", false},    {"http://-shop.localhost", false},
        {"http://shop_1.localhost", false},   {"HTTP://shop.localhost", false},
        {"http://shop.localhost//", false},   {"http://shop.localhost:", false},
        {"http://a..localhost", false},       {"ftp://shop.localhost", false},
        {"http://shop.localhost/x", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(is_local_address(row.text), row.local);
    }
}

// The counterpart for the bare host: here localhost itself is required, with the same port limit
// and at most one slash after it.
TEST(ProjectRules, LocalhostRootAddresses)
{
    const struct {
        const char* text;
        bool root;
    } rows[] = {
        {"http://localhost:8080/", true}, {"https://localhost", true},      {"http://localhost/", true},
        {"http://localhost/x", false},    {"http://localhost:", false},     {"http://localhost:65536", false},
        {"http://localhostx", false},     {"http://localhost:80//", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(is_localhost_root_url(row.text), row.root);
    }
}

TEST(ProjectRules, ProjectNames)
{
    for (const char* name : {"a", "shop-2"})
        EXPECT_TRUE(valid_project_name(name)) << name;
    // 63 is the most a DNS label may hold, and the name becomes one in front of .localhost; 64 is
    // refused below.
    EXPECT_TRUE(valid_project_name(std::string(63, 'a')));
    for (const char* name : {"", "-shop", "shop-", "xn--shop", "Shop", "shop_2"})
        EXPECT_FALSE(valid_project_name(name)) << name;
    EXPECT_FALSE(valid_project_name(std::string(64, 'a')));

    std::vector<ProjectInfo> projects(1);
    projects[0].name = "shop";
    // phpmyadmin is taken even with no projects. The comparison is exact, so names differing just
    // in case don't clash; valid_project_name is what refuses capitals.
    EXPECT_TRUE(project_name_taken({}, "phpmyadmin"));
    EXPECT_FALSE(project_name_taken({}, "phpMyAdmin"));
    EXPECT_TRUE(project_name_taken(projects, "shop"));
    EXPECT_FALSE(project_name_taken(projects, "Shop"));
}

// tls picks both the scheme and which port counts. The usual port for the scheme, 80 or 443, is
// left out and another is appended. A status with nothing filled in gives plain https.
TEST(ProjectRules, Addresses)
{
    ServerStatus servers;
    EXPECT_EQ(project_address("shop", servers), "https://shop.localhost");
    servers.http_port = 80;
    servers.https_port = 443;
    servers.tls = true;
    EXPECT_EQ(project_address("shop", servers), "https://shop.localhost");
    servers.tls = false;
    EXPECT_EQ(project_address("shop", servers), "http://shop.localhost");
    servers.http_port = 8080;
    servers.https_port = 8443;
    EXPECT_EQ(project_address("shop", servers), "http://shop.localhost:8080");
    servers.tls = true;
    EXPECT_EQ(project_address("shop", servers), "https://shop.localhost:8443");
}

// The search text is trimmed and matched without regard to case against name and address, so 8443
// finds blog. The results are positions in the full list, not in the filtered one.
TEST(ProjectRules, SearchFilter)
{
    std::vector<ProjectInfo> projects(3);
    projects[0].name = "shop";
    projects[1].name = "blog";
    projects[1].address = "https://blog.localhost:8443";
    projects[2].name = "Shopfront";
    EXPECT_EQ(visible_rows(projects, "   "), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(visible_rows(projects, "SHOP "), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(visible_rows(projects, "8443"), (std::vector<std::size_t>{1}));
    EXPECT_TRUE(visible_rows(projects, "zzz").empty());
}

TEST(ProjectRules, StateLabelsAndColours)
{
    EXPECT_EQ(ui_text(English, state_label_id(ProjectState::starting)), "Waking…");
    // The casts pass states by number: 9 must still get a label, and 7 below must still get
    // colours, not an index outside a table.
    EXPECT_EQ(ui_text(English, state_label_id(static_cast<ProjectState>(9))), "Problem");
    const auto& light = window::theme_palette(false);
    EXPECT_EQ(state_colours(light, ProjectState::needs_download),
              (std::array<std::uint32_t, 3>{0xFFFFFF, 0xA4262C, 0xE8A6AA}));
    EXPECT_EQ(state_colours(light, static_cast<ProjectState>(7))[0], light[49]);
    EXPECT_EQ(ui_text(English, state_label_id(ProjectState::on)), "On");
    // On and running have different labels but must look the same.
    EXPECT_EQ(state_colours(light, ProjectState::on), state_colours(light, ProjectState::running));
}

// Without a database name of its own, the project's name is used with its hyphen turned into an
// underscore: my-shop gives my_shop. A set name wins unchanged.
TEST(ProjectRules, ShownDatabaseNameAndLogLine)
{
    ProjectInfo project;
    project.name = "my-shop";
    EXPECT_EQ(shown_database_name(project), "my_shop");
    project.database_name = "shopdb";
    EXPECT_EQ(shown_database_name(project), "shopdb");
    EXPECT_EQ(request_log_line({"09:05:00", "GET", "/index.php", 200, "12 ms"}),
              "09:05:00  GET  /index.php  200  12 ms");
    // The longer method is followed by one space where GET has two.
    EXPECT_EQ(request_log_line({"09:05:00", "DELETE", "/x", 204, "1 ms"}), "09:05:00  DELETE /x  204  1 ms");
}

// nginx joins the list when something valid is missing and nginx isn't installed, and it isn't
// doubled if already named. Ill-formed texts are dropped first, so a list made up of them stays
// empty and doesn't bring in nginx.
TEST(MissingRuntimes, FromTheProjectsMissingTexts)
{
    const struct {
        const char* name;
        std::vector<std::string> missing;
        RuntimeInfo installed;
        std::vector<MissingRuntime> expected;
    } rows[] = {
        {"duplicates once each", {"php 8.3", "php 8.3", "nginx"}, {}, {{"php", "8.3"}, {"nginx", ""}}},
        {"nginx added when not installed", {"php 8.3"}, {}, {{"php", "8.3"}, {"nginx", ""}}},
        {"nginx installed", {"php 8.3"}, {{"nginx", {"1.22"}}}, {{"php", "8.3"}}},
        {"ill-formed texts dropped", {"PHP 8.3", "php 8..3", "php .8", "php 8.3-rc", ""}, {}, {}},
        {"nothing missing", {}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ProjectInfo project;
        project.missing = row.missing;
        EXPECT_EQ(missing_runtimes(project, row.installed), row.expected);
    }
}

// Two or more runtimes are counted, while a single one is named, with its version if it has one.
TEST(MissingRuntimes, DownloadButtonText)
{
    EXPECT_EQ(download_button_text({{"php", "8.3"}, {"nginx", ""}}, English), "Download 2 runtimes");
    EXPECT_EQ(download_button_text({{"nginx", ""}}, English), "Download nginx");
    EXPECT_EQ(download_button_text({{"php", "8.3"}}, English), "Download PHP 8.3");
}

// A series is the part of a version that runtimes are grouped by: one number for node, two for php
// and mariadb. A version shorter than that is kept whole.
TEST(MissingRuntimes, SeriesAndServers)
{
    EXPECT_EQ(version_series("node", "22.11.0"), "22");
    EXPECT_EQ(version_series("php", "8.3.14"), "8.3");
    EXPECT_EQ(version_series("mariadb", "11.4"), "11.4");
    EXPECT_EQ(version_series("php", "8"), "8");
    // 8.2.27 and 8.2.1 fall into one series, so 8.2 appears once, and the given order is kept.
    EXPECT_EQ(installed_series({{"php", {"8.4.1", "8.2.27", "8.2.1"}}}, "php"),
              (std::vector<std::string>{"8.4", "8.2"}));
    EXPECT_TRUE(installed_series({}, "php").empty());

    // Both servers belong to series 11.4, but the first has no port. The port lookup therefore
    // goes on to 3307, while the state lookup stops at the first match and returns its full series
    // text.
    json databases = {
        {"servers",
         {{{"series", "11.4.5"}, {"state", "stopped"}}, {{"series", "11.4"}, {"port", 3307}, {"state", "running"}}}}};
    EXPECT_EQ(series_server_port(databases, "mariadb-11.4"), 3307u);
    EXPECT_EQ(series_server_state(databases, "mariadb-11.4"), (ServerSeriesState{"11.4.5", "stopped"}));
    EXPECT_EQ(series_server_port(databases, "mariadb"), 0u);
    json node = {{"servers", {{{"series", "22"}, {"port", 9}}, {{"version", "22.1.4"}, {"port", 10}}}}};
    // The wanted 22.1 is cut to node's series 22, so the first server matches and its port 9 is
    // returned.
    EXPECT_EQ(series_server_port(node, "node-22.1"), 9u);
    EXPECT_EQ(series_server_port(json::array(), "mariadb-11.4"), 0u);
}

// An off card explains where folders will open, an on card shows its folder, its problem or what
// it needs. Only the web chip appears while no PHP is installed.
TEST(SharedCard, States)
{
    SharedSitesInfo off;
    off.dir = "/home/u/www";
    off.address = "http://localhost:8080/";
    auto card = shared_card_state(off, {}, English);
    EXPECT_EQ(card.state, ProjectState::off);
    // The address loses its scheme and closing slash before it goes into the line. The host field
    // stays empty while the sites are off, even though an address is known.
    EXPECT_EQ(card.line, "Every folder in /home/u/www opens at localhost:8080/<folder>/");
    EXPECT_EQ(card.chips, (std::vector<std::string>{"Apache"}));
    EXPECT_EQ(card.host, "");
    off.address.clear();
    EXPECT_EQ(shared_card_state(off, {}, English).line, "Every folder in /home/u/www opens at localhost/<folder>/");

    SharedSitesInfo problem;
    problem.on = true;
    problem.state = "problem";
    EXPECT_EQ(shared_card_state(problem, {}, English).line, "Shared sites can't start");

    SharedSitesInfo sleeping;
    sleeping.on = true;
    sleeping.run = "sleeping";
    sleeping.dir = "/w";
    sleeping.web = "nginx";
    sleeping.address = "https://localhost";
    // Two PHP versions are installed but one chip is shown, for the first in the list: 8.4.1 gives
    // PHP 8.4.
    auto asleep = shared_card_state(sleeping, {{"php", {"8.4.1", "8.2.27"}}}, English);
    EXPECT_EQ(asleep.state, ProjectState::sleeping);
    EXPECT_EQ(asleep.line, "/w");
    EXPECT_EQ(asleep.host, "localhost");
    EXPECT_EQ(asleep.chips, (std::vector<std::string>{"PHP 8.4", "nginx"}));

    SharedSitesInfo needs;
    needs.on = true;
    needs.state = "needs_download";
    needs.missing = {"php 8.3", "nginx"};
    EXPECT_EQ(shared_card_state(needs, {}, English).line, "Needs PHP 8.3, nginx");
    needs.missing = {"apache", "mariadb 11.4"};
    EXPECT_EQ(shared_card_state(needs, {}, English).line, "Needs Apache, MariaDB 11.4");
    // Each language joins the list with its own comma.
    needs.missing = {"php 8.3", "nginx"};
    for (auto language : {UiLanguage::arabic, UiLanguage::central_kurdish}) {
        SCOPED_TRACE(static_cast<int>(language));
        // U+060C is the Arabic comma, used in both languages. Building the expected line from
        // ui_text_format leaves just the joining of the names under test.
        EXPECT_EQ(shared_card_state(needs, {}, language).line,
                  ui_text_format(language, UiTextId::needs, {"PHP 8.3\u060C nginx"}));
    }
    EXPECT_EQ(shared_missing_runtimes(needs, {}), (std::vector<MissingRuntime>{{"php", "8.3"}, {"nginx", ""}}));
    // The same needs give no downloads once the sites are turned off.
    needs.on = false;
    EXPECT_TRUE(shared_missing_runtimes(needs, {}).empty());
}

}  // namespace
}  // namespace zephrakon::window
