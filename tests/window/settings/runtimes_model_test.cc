/*
 * Checks how service replies become the cards, rows and short texts of the runtimes page, with no
 * service or window running. Where a reply is needed, a test writes it as JSON, lets a client
 * reader turn it into a listing, a server list or a phpMyAdmin state, and hands that to the
 * function under test. The card tests go through build_runtimes_list, whose second argument, when
 * it isn't null, decides which installed versions get rows in place of the reply's own list. The
 * tests share no state and can run in any order.
 */
#include "window/settings/runtimes_model.h"

#include <gtest/gtest.h>

#include "window/settings/runtime_usage.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

TEST(RuntimesModel, CardsComeInPageOrderWithTheNewestFirst)
{
    // The offers meet the PHP card in three ways: 8.3.1 becomes a row to download, 8.2.7 is
    // installed too and gives one row instead of two, and 8.3.2, which carries a variant, gives
    // none.
    auto reply = json::parse(R"({
        "list": {"sequence": 7, "expires": "2027-01-30T00:00:00Z"},
        "installed": [
            {"name": "php", "version": "8.2.7", "folder": "8.2.7"},
            {"name": "nginx", "version": "1.22.1", "folder": "1.22.1"},
            {"name": "composer", "version": "2.5.5", "folder": "2.5.5"}
        ],
        "available": [
            {"name": "php", "version": "8.3.1", "size": 2048},
            {"name": "php", "version": "8.2.7"},
            {"name": "php", "version": "8.3.2", "variant": "ts"},
            {"name": "mariadb", "version": "10.11.6"}
        ]})");
    // This list has Node.js and lacks Composer, the other way round from the reply, and the cards
    // follow it: there is a Node.js card and no card for tools, hence four groups. Node.js, which
    // the reply doesn't know as installed, gets a row without an action.
    RuntimeInfo installed = {{"php", {"8.2.7"}}, {"nginx", {"1.22.1"}}, {"node", {"18.19.0"}}};
    auto model = build_runtimes_list(client::read_runtime_listing(reply), &installed, UiLanguage::english);
    ASSERT_TRUE(model.has_list);
    EXPECT_NE(model.intro.find("number 7, good until 2027-01-30"), std::string::npos) << model.intro;
    ASSERT_EQ(model.groups.size(), 4u);
    EXPECT_EQ(model.groups[0].title, "PHP");
    ASSERT_EQ(model.groups[0].rows.size(), 2u);
    EXPECT_EQ(model.groups[0].rows[0].version, "8.3.1");
    EXPECT_EQ(model.groups[0].rows[0].action, RowAction::downloadable);
    EXPECT_EQ(model.groups[0].rows[0].size, 2048u);
    EXPECT_EQ(model.groups[0].rows[1].action, RowAction::removable);
    EXPECT_EQ(model.groups[1].title, "MariaDB");
    EXPECT_EQ(model.groups[2].title, "Web servers");
    EXPECT_EQ(model.groups[2].rows[0].label, "nginx 1.22.1");
    // The web server the system always runs can't be removed.
    EXPECT_EQ(model.groups[2].rows[0].action, RowAction::none);
    EXPECT_EQ(model.groups[3].title, "Node.js");
    EXPECT_EQ(model.groups[3].rows[0].action, RowAction::none);
}

TEST(RuntimesModel, TheDefaultPickerNamesADefaultThatIsntInstalled)
{
    // The options are built from series, not full versions, so the installed 8.3.12 appears as
    // 8.3. The stored default 8.4 matches no installed series; it is added at the end with a note
    // and stays selected, at index 2, rather than falling back to the newest.
    auto reply = json::parse(R"({"installed": [{"name": "php", "version": "8.3.12", "folder": "8.3.12"}],
                                 "defaults": {"php": "8.4"}})");
    auto model = build_runtimes_list(client::read_runtime_listing(reply), nullptr, UiLanguage::english);
    ASSERT_FALSE(model.groups.empty());
    const auto& php = model.groups[0];
    EXPECT_EQ(php.default_options,
              (std::vector<DefaultOption>{{"Newest installed", std::nullopt},
                                          {"8.3", std::string("8.3")},
                                          {"8.4 (not installed)", std::string("8.4")}}));
    EXPECT_EQ(php.default_selected, 2u);
}

// The row a card tags "Default" is the one new projects get; "Always used" is the nginx the
// system runs; Composer, which the first-run page installs, is listed as a tool.
TEST(RuntimesModel, RowsKnowTheDefaultAndTheAlwaysUsedOneAndComposerIsATool)
{
    const auto installed_reply = [](const std::string& defaults) {
        return json::parse(R"({"list": {"sequence": 1}, "defaults": )" + defaults + R"(, "installed": [
            {"name": "php", "version": "8.4.1", "folder": "8.4.1"},
            {"name": "php", "version": "8.3.9", "folder": "8.3.9"},
            {"name": "php", "version": "8.3.2", "folder": "8.3.2"},
            {"name": "nginx", "version": "1.26.0", "folder": "1.26.0"},
            {"name": "nginx", "version": "1.22.1", "folder": "1.22.1"},
            {"name": "phpmyadmin", "version": "5.2.1", "folder": "5.2.1"},
            {"name": "composer", "version": "2.7.1", "folder": "2.7.1"}],
            "available": [{"name": "php", "version": "8.5.0"}, {"name": "node", "version": "22.1.0"}]})");
    };
    const struct {
        const char* name;
        const char* defaults;
        std::vector<std::string> default_php;  // the PHP rows tagged, by version
    } rows[] = {
        {"an installed default series: its newest row", R"({"php": "8.3"})", {"8.3.9"}},
        {"no default: the newest series", "{}", {"8.4.1"}},
        {"a default that isn't installed: the newest series", R"({"php": "8.2"})", {"8.4.1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto model = build_runtimes_list(client::read_runtime_listing(installed_reply(row.defaults)), nullptr,
                                         UiLanguage::english);
        ASSERT_EQ(model.groups.size(), 4u);  // PHP, Web servers, Tools, Node.js
        std::vector<std::string> tagged;
        // Both 8.3.9 and 8.3.2 fit the default series 8.3, yet one row is tagged, the newer. The
        // offered 8.5.0 is newer than all installed rows and still isn't tagged, since a default
        // has to be installed.
        for (const auto& php : model.groups[0].rows) {
            if (php.is_default)
                tagged.push_back(php.version);
            EXPECT_FALSE(php.is_default && !php.installed);
        }
        EXPECT_EQ(tagged, row.default_php);
        const auto& web = model.groups[1].rows;
        ASSERT_EQ(web.size(), 2u);
        // Of two installed nginx versions the newest is the one in use; the older can be removed.
        EXPECT_TRUE(web[0].always_used && web[0].version == "1.26.0");
        EXPECT_FALSE(web[1].always_used);
        EXPECT_EQ(web[1].action, RowAction::removable);
        const auto& tools = model.groups[2];
        EXPECT_EQ(tools.title, "Tools");
        ASSERT_EQ(tools.rows.size(), 2u);
        EXPECT_EQ(tools.rows[0].label, "phpMyAdmin 5.2.1");
        EXPECT_EQ(tools.rows[1].label, "Composer 2.7.1");
        EXPECT_EQ(tools.rows[1].action, RowAction::removable);
        // Nothing of Node.js is installed: no row of its card is the default.
        EXPECT_EQ(model.groups[3].title, "Node.js");
        EXPECT_FALSE(model.groups[3].rows.at(0).is_default);
    }
}

TEST(RuntimesModel, AReplyWithoutTheListKeepsTheEarlierOne)
{
    // The later reply has no list, so the offers, the sequence number and the empty error of the
    // earlier one stay, and "offline" isn't carried over. With nothing earlier to keep, the later
    // reply comes back whole, its error included.
    auto earlier = json::parse(R"({"list": {"sequence": 3}, "available": [{"name": "php", "version": "8.3.1"}]})");
    auto later = json::parse(R"({"list": null, "list_error": "offline", "installed": []})");
    auto kept = client::keep_runtime_list(client::read_runtime_listing(earlier), client::read_runtime_listing(later));
    EXPECT_TRUE(kept.has_list);
    EXPECT_EQ(kept.sequence, 3);
    EXPECT_EQ(kept.available.size(), 1u);
    EXPECT_EQ(kept.list_error, "");
    EXPECT_EQ(client::keep_runtime_list({}, client::read_runtime_listing(later)), client::read_runtime_listing(later));
}

TEST(RuntimesModel, DownloadTexts)
{
    // The last two figures are the bytes received and the total. A total of 0 means the size isn't
    // known, so the text gives no amount and there is no fraction.
    DownloadJob job{1, "php", "8.3.1", "downloading", 600000, 0};
    EXPECT_EQ(download_state_text(job, UiLanguage::english), "Downloading…");
    EXPECT_FALSE(download_fraction(job).has_value());
    // More was received than the total says, so the amount is capped at the total: 400000 / 1024
    // is 390.6, shown as 391 KB on both sides, and the fraction stops at 1.0 instead of reaching
    // 1.5.
    job.total = 400000;
    EXPECT_EQ(download_state_text(job, UiLanguage::english), "Downloading… 391 KB of 391 KB");
    EXPECT_DOUBLE_EQ(*download_fraction(job), 1.0);
    // The amounts are still set in the job, but outside "downloading" the text leaves them out.
    job.state = "queued";
    EXPECT_EQ(download_state_text(job, UiLanguage::english), "Starting…");
    job.state = "unpacking";
    EXPECT_EQ(download_state_text(job, UiLanguage::english), "Installing…");
}

// Installed rows say who uses them (projects counted, the shared sites and the system named), the
// MariaDB rows their server's port, and phpMyAdmin's row where it opens or why it can't.
TEST(RuntimesModel, InstalledRowsSayWhoUsesThemAndOnWhichPort)
{
    // In used_by, "_shared" stands for the shared sites and "Zephrakon" for the system. Neither
    // counts as a project, and the system is named among the users only, so the first row reads "1
    // project". The 7 isn't a string and is skipped, which leaves two projects for 8.1.2.
    auto reply = json::parse(R"({
        "installed": [
            {"name": "php", "version": "8.3.1", "folder": "8.3.1", "used_by": ["shop", "_shared", "Zephrakon"]},
            {"name": "php", "version": "8.2.7", "folder": "8.2.7", "used_by": ["_shared"]},
            {"name": "php", "version": "8.1.2", "folder": "8.1.2", "used_by": ["a", "b", 7]},
            {"name": "mariadb", "version": "11.4.2", "folder": "11.4.2", "used_by": ["shop"]},
            {"name": "mariadb", "version": "10.11.6", "folder": "10.11.6"},
            {"name": "mariadb", "version": "10.6.1", "folder": "10.6.1"},
            {"name": "phpmyadmin", "version": "5.2.1", "folder": "5.2.1"}],
        "phpmyadmin": {"version": "5.2.1", "address": "http://phpmyadmin.localhost:8080/"}})");
    // A running server reads "running on port 3307", a stopped one just "port 3308". 70000 is
    // above 65535, the highest port number, so its row names no port even though the server runs.
    auto databases = json::parse(R"({"servers": [
        {"version": "11.4.2", "port": 3307, "state": "running"},
        {"version": "10.11.6", "port": 3308, "state": "stopped"},
        {"version": "10.6.1", "port": 70000, "state": "running"}]})");
    auto model = build_runtimes_list(client::read_runtime_listing(reply), nullptr, UiLanguage::english,
                                     client::read_database_servers(databases));
    std::map<std::string, std::pair<std::string, std::string>> seen;
    for (const auto& group : model.groups) {
        for (const auto& row : group.rows)
            seen[row.name + " " + row.version] = {row.usage, row.users};
    }
    const struct {
        const char* row;
        const char* usage;
        const char* users;
    } rows[] = {
        {"php 8.3.1", "1 project \u00b7 Shared sites", "shop, Shared sites, Zephrakon"},
        {"php 8.2.7", "Shared sites", "Shared sites"},
        {"php 8.1.2", "2 projects", "a, b"},
        {"mariadb 11.4.2", "1 project \u00b7 running on port 3307", "shop"},
        {"mariadb 10.11.6", "port 3308", ""},
        {"mariadb 10.6.1", "", ""},
        {"phpmyadmin 5.2.1", "Opens at http://phpmyadmin.localhost:8080/", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(seen[row.row], std::make_pair(std::string(row.usage), std::string(row.users)));
    }
}

// The users are joined by a comma and a space in every language; right to left each name is kept
// apart from its neighbours' direction.
TEST(RuntimesModel, TheUsersAreJoinedByACommaEachNameKeptApartRightToLeft)
{
    const std::vector<std::string> used_by{"shop", "blog"};
    const struct {
        UiLanguage language;
        const char* users;
    } rows[] = {
        {UiLanguage::english, "shop, blog"},
        {UiLanguage::arabic, "\u202Ashop\u202C, \u202Ablog\u202C"},
        {UiLanguage::central_kurdish, "\u202Ashop\u202C, \u202Ablog\u202C"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.language));
        EXPECT_EQ(used_by_texts(used_by, row.language).users, row.users);
    }
}

TEST(RuntimesModel, PhpMyAdminSaysWhyItCantOpen)
{
    // The reasons have an order: a taken name comes first, then missing PHP, then the service's
    // own problem text. Missing MariaDB alone gives no text of its own, so the problem is shown. A
    // name_taken of "yes" isn't a boolean and counts as not set, and a reply that isn't an object
    // yields an empty text.
    const struct {
        const char* name;
        const char* status;
        const char* text;
    } rows[] = {
        {"its name taken", R"({"name_taken": true, "problem": "x"})",
         "The project phpmyadmin has phpmyadmin.localhost, so phpMyAdmin can't use it"},
        {"PHP missing", R"({"missing": ["mariadb-11.4", "php-8.3"], "problem": "x"})",
         "Needs PHP: download a version above"},
        {"another problem", R"({"name_taken": "yes", "missing": ["mariadb-11.4"], "problem": "It stopped"})",
         "It stopped"},
        {"not an object", R"([1])", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(phpmyadmin_status_text(client::read_phpmyadmin_state(json::parse(row.status)), UiLanguage::english),
                  row.text);
    }
}

}  // namespace
}  // namespace zephrakon::window
