// The version menus of the project panel and of the shared sites, built from what the project's
// file asks for and what is installed: each menu's entries, the chosen one and what it sends.
#include "window/panel/panel_versions.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

constexpr auto English = UiLanguage::english;

// Full versions, with the newest PHP first. The menus shorten them to a series: 8.3.14 appears as
// 8.3, 11.4.5 as 11.4 and 3.12.3 as 3.12, while Node.js 22.12.0 is matched by its major number,
// 22. Changing a version here changes the labels that the tests below expect.
const RuntimeInfo installed{
    {"php", {"8.3.14", "8.2.27"}}, {"mariadb", {"11.4.5"}}, {"node", {"22.12.0"}}, {"python", {"3.12.3"}}};

// Turns a short JSON text into a project, so a table row can state just the wishes it is about.
// The wishes are set even for "{}": that stands for a file that asks for nothing, not for a
// project without wishes. Text that isn't valid JSON throws and fails the test.
ProjectInfo project_wanting(const std::string& wants_json, bool static_site = false)
{
    ProjectInfo project;
    project.name = "shop";
    project.static_site = static_site;
    auto wants = nlohmann::json::parse(wants_json);
    project.wants = ProjectWants{};
    if (wants.contains("php")) {
        // The php key takes two forms. The boolean false switches PHP off and leaves the version
        // text untouched, while a string such as "8.2" or "newest" is the version itself. With no
        // key both fields keep their defaults, which is the case the menu shows as implicit.
        if (wants["php"].is_boolean())
            project.wants->php_off = !wants["php"].get<bool>();
        else
            project.wants->php = wants["php"];
    }
    // A missing key gives an empty string, which the menus show as None. The web server is the
    // exception two lines on: it falls back to nginx, so rows without a "web" key expect
    // "web:nginx".
    project.wants->node = wants.value("node", "");
    project.wants->python = wants.value("python", "");
    project.wants->database = wants.value("database", "");
    project.wants->web = wants.value("web", "nginx");
    return project;
}

// Each menu as "key:chosen label".
std::vector<std::string> chosen_labels(const std::vector<VersionRow>& rows)
{
    std::vector<std::string> shown;
    // A chosen index past the end of the choices becomes "-", so a wrong index shows up as a
    // readable difference instead of an out-of-range read.
    for (const auto& row : rows)
        shown.push_back(row.key + ":" + (row.chosen < row.choices.size() ? row.choices[row.chosen].label : "-"));
    return shown;
}

std::vector<std::string> labels_of(const VersionRow& row)
{
    std::vector<std::string> labels;
    for (const auto& choice : row.choices)
        labels.push_back(choice.label);
    return labels;
}

TEST(PanelVersions, EachMenuShowsWhatTheProjectsFileChose)
{
    // The chosen lists are compared whole, so they also fix the order of the menus: php, database,
    // web, node, python. A wanted series that isn't installed still gets an entry, marked as such:
    // "mariadb-10.11" against the installed 11.4.5 gives "MariaDB 10.11 (not installed)", while
    // "mariadb-11.4.5" matches and gives plain "MariaDB 11.4". MySQL carries no mark although the
    // installed list has no MySQL.
    const struct {
        const char* name;
        const char* wants;
        bool static_site;
        std::vector<std::string> chosen;
    } rows[] = {
        {"a pinned series",
         R"({"php": "8.2"})",
         false,
         {"php:8.2", "database:None", "web:nginx", "node:None", "python:None"}},
        {"the newest installed, as zeph use writes it",
         R"({"php": "newest"})",
         false,
         {"php:Newest installed", "database:None", "web:nginx", "node:None", "python:None"}},
        {"no PHP named",
         R"({})",
         false,
         {"php:Newest installed", "database:None", "web:nginx", "node:None", "python:None"}},
        {"PHP off", R"({"php": false})", false, {"php:None", "database:None", "web:nginx", "node:None", "python:None"}},
        {"a Node.js app names no PHP",
         R"({"node": "22"})",
         false,
         {"php:None", "database:None", "web:nginx", "node:22", "python:None"}},
        {"a static site names no PHP",
         R"({})",
         true,
         {"php:None", "database:None", "web:nginx", "node:None", "python:None"}},
        {"a full MariaDB version is its series",
         R"({"php": "8.3", "database": "mariadb-11.4.5", "web": "apache"})",
         false,
         {"php:8.3", "database:MariaDB 11.4", "web:Apache", "node:None", "python:None"}},
        {"another kind of database",
         R"({"database": "mysql-8.0"})",
         false,
         {"php:Newest installed", "database:MySQL 8.0", "web:nginx", "node:None", "python:None"}},
        {"series that aren't installed",
         R"({"php": "8.4", "database": "mariadb-10.11", "python": "3.13"})",
         false,
         {"php:8.4 (not installed)", "database:MariaDB 10.11 (not installed)", "web:nginx", "node:None",
          "python:3.13 (not installed)"}},
    };
    for (const auto& row : rows) {
        // Puts the row's name in the failure message, since all rows share the one check below.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chosen_labels(project_version_rows(project_wanting(row.wants, row.static_site), installed, English)),
                  row.chosen);
    }
}

TEST(PanelVersions, PhpOffersNoneAndNewestFirstAndSendsThem)
{
    auto rows = project_version_rows(project_wanting(R"({"php": "8.2"})"), installed, English);
    // Must stop the test on failure, because front() on an empty vector is undefined. The
    // reference taken next points into rows, so rows has to outlive it.
    ASSERT_FALSE(rows.empty());
    const auto& php = rows.front();
    EXPECT_EQ(labels_of(php), (std::vector<std::string>{"None", "Newest installed", "8.3", "8.2"}));
    // The value is what gets sent and the label is what is read, so the two are checked apart:
    // "None" sends "none" and "Newest installed" sends "newest".
    EXPECT_EQ(php.choices[0].value, std::optional<std::string>("none"));
    EXPECT_EQ(php.choices[1].value, std::optional<std::string>("newest"));
    // The menu is implicit when the file says nothing about PHP, as with "{}" below. Pinning 8.2
    // makes it explicit.
    EXPECT_FALSE(php.implicit);
    // "newest" is a choice of its own: no entry says it isn't installed.
    auto newest = project_version_rows(project_wanting(R"({"php": "newest"})"), installed, English).front();
    EXPECT_EQ(labels_of(newest), labels_of(php));
    EXPECT_TRUE(project_version_rows(project_wanting("{}"), installed, English).front().implicit);
    // Another kind of database is sent as the file names it.
    auto mysql = project_version_rows(project_wanting(R"({"database": "mysql-8.0"})"), installed, English)[1];
    // Menu 1 is the database. Going through the chosen index checks that the selected entry, not
    // just some entry, carries the full "mysql-8.0".
    EXPECT_EQ(mysql.choices[mysql.chosen].value, std::optional<std::string>("mysql-8.0"));
    // Without Python installed or wanted there is no Python menu; Node.js always has one.
    auto keys = [](const std::vector<VersionRow>& menus) {
        std::vector<std::string> names;
        for (const auto& menu : menus)
            names.push_back(menu.key);
        return names;
    };
    // Has no entry for MariaDB, Node.js or Python, so a menu that appears with it doesn't depend
    // on an installed version. The second check shows that wanting Python 3.12 is enough to bring
    // its menu back.
    const RuntimeInfo php_only{{"php", {"8.3.14"}}};
    EXPECT_EQ(keys(project_version_rows(project_wanting("{}"), php_only, English)),
              (std::vector<std::string>{"php", "database", "web", "node"}));
    EXPECT_EQ(keys(project_version_rows(project_wanting(R"({"python": "3.12"})"), php_only, English)),
              (std::vector<std::string>{"php", "database", "web", "node", "python"}));
}

TEST(PanelVersions, ThePendingChoiceIsShownUntilItsReply)
{
    auto php = project_version_rows(project_wanting(R"({"php": "8.2"})"), installed, English).front();
    // A null pointer means that no choice is pending, so the file's own choice stands: 8.2 is
    // entry 3 of None, Newest installed, 8.3, 8.2.
    EXPECT_EQ(shown_choice(php, nullptr), 3U);
    const std::optional<std::string> newest = "newest";
    EXPECT_EQ(shown_choice(php, &newest), 1U);
    // A pending value that matches no entry falls back to the chosen one, here entry 3 again, so
    // the result stays a usable index.
    const std::optional<std::string> unknown = "7.4";
    EXPECT_EQ(shown_choice(php, &unknown), 3U);
    auto database = project_version_rows(project_wanting(R"({"database": "mariadb-11.4"})"), installed, English)[1];
    // An empty optional behind a valid pointer differs from a null pointer: a choice is pending,
    // and it is to have no value. It selects entry 0 instead of the file's MariaDB 11.4.
    const std::optional<std::string> cleared;
    EXPECT_EQ(shown_choice(database, &cleared), 0U);
}

// Sets the three fields that the menus are checked against and leaves the rest at their defaults.
SharedSitesInfo shared_with(const std::string& php, const std::string& database, const std::string& web)
{
    SharedSitesInfo shared;
    shared.php = php;
    shared.database = database;
    shared.web = web;
    return shared;
}

TEST(SharedVersionMenus, PhpDatabaseAndTheWebServer)
{
    // The empty braces in the first row are a default SharedSitesInfo, which has to come out as
    // automatic PHP, no database and Apache. The web labels are longer than in a project's menu,
    // where the same servers read "Apache" and "nginx".
    const struct {
        const char* name;
        SharedSitesInfo shared;
        std::vector<std::string> chosen;
    } rows[] = {
        {"automatic PHP, no database, Apache",
         {},
         {"php:Newest installed", "database:None", "web:Apache (.htaccess works)"}},
        {"a series that isn't installed",
         shared_with("8.4", "mariadb-11.4", "nginx"),
         {"php:8.4 (not installed)", "database:MariaDB 11.4", "web:nginx (lighter, no .htaccess)"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(chosen_labels(shared_version_menus(row.shared, installed, English)), row.chosen);
    }
    auto menus = shared_version_menus({}, installed, English);
    // Stops the test before menus[2] is read if a menu is missing.
    ASSERT_EQ(menus.size(), 3U);
    // The first PHP entry here has no value at all, unlike the project's menu, whose first entry
    // sends the text "none".
    EXPECT_EQ(menus[0].choices[0].value, std::nullopt);
    EXPECT_EQ(labels_of(menus[2]),
              (std::vector<std::string>{"Apache (.htaccess works)", "nginx (lighter, no .htaccess)"}));
    // The long label isn't sent: "nginx (lighter, no .htaccess)" goes out as "nginx".
    EXPECT_EQ(menus[2].choices[1].value, std::optional<std::string>("nginx"));
}

}  // namespace
}  // namespace zephrakon::window
