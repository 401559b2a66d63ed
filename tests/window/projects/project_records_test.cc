/*
 * Checks how project entries in a JSON reply become the records behind the window's rows.
 * read_project_detail works out state, detail line, address and chips from one entry in a given
 * language, and read_projects_list applies the same reading to a whole reply. Members that are
 * absent or of the wrong type must lead to defaults, not to a failure. One test also holds the
 * project row and the Shared sites card to the same wording, so a change to either text has to be
 * made to both.
 */
#include <gtest/gtest.h>

#include "window/projects/missing_runtimes.h"
#include "window/projects/project_info.h"
#include "window/projects/shared_sites_info.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;

constexpr auto English = UiLanguage::english;

// For a ready entry the run member decides: one that is absent or unknown counts as running, and
// failed becomes a problem. The failure text speaks of the project's server when web is apache or
// node is set, and otherwise of PHP. For an off entry, missing runtimes go before the folder in
// the detail, and the address is left empty even when the reply has one. An unknown state is a
// problem, described by its problem text or else by the path.
TEST(ProjectRecords, ReadsEachProjectStateWithItsDetail)
{
    const struct {
        const char* name;
        json entry;
        ProjectState state;
        std::string detail;
        std::string address;
    } rows[] = {
        {"ready and running",
         {{"state", "ready"}, {"run", "running"}, {"address", "https://a.localhost"}, {"path", "/w/a"}},
         ProjectState::running,
         "",
         "https://a.localhost"},
        {"ready and sleeping",
         {{"state", "ready"}, {"run", "sleeping"}, {"address", "https://a.localhost"}},
         ProjectState::sleeping,
         "",
         "https://a.localhost"},
        {"ready and starting", {{"state", "ready"}, {"run", "starting"}}, ProjectState::starting, "", ""},
        {"ready with no run is running",
         {{"state", "ready"}, {"address", "https://a.localhost"}, {"path", "/w/a"}},
         ProjectState::running,
         "",
         "https://a.localhost"},
        {"ready with another run text is running",
         {{"state", "ready"}, {"run", "idle"}},
         ProjectState::running,
         "",
         ""},
        {"failed apache server",
         {{"state", "ready"}, {"run", "failed"}, {"web", "apache"}},
         ProjectState::problem,
         "The project's server can't start",
         ""},
        {"failed node server",
         {{"state", "ready"}, {"run", "failed"}, {"node", "22"}},
         ProjectState::problem,
         "The project's server can't start",
         ""},
        {"failed php", {{"state", "ready"}, {"run", "failed"}}, ProjectState::problem, "PHP can't start", ""},
        {"off with missing runtimes",
         {{"state", "off"}, {"missing", {"php 8.3", "nginx"}}, {"path", "/w/a"}},
         ProjectState::off,
         "Needs PHP 8.3, nginx",
         ""},
        {"off shows its folder",
         {{"state", "off"}, {"path", "/w/a"}, {"address", "https://a.localhost"}},
         ProjectState::off,
         "/w/a",
         ""},
        {"needs download with nothing named",
         {{"state", "needs_download"}, {"missing", json::array()}},
         ProjectState::needs_download,
         "Needs ",
         ""},
        {"unknown state with a problem",
         {{"state", "broken"}, {"problem", "port taken"}, {"path", "/w/a"}},
         ProjectState::problem,
         "port taken",
         ""},
        {"unknown state without a problem", {{"state", "broken"}, {"path", "/w/a"}}, ProjectState::problem, "/w/a", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows are const, so the entry is copied before the name is added to it.
        auto entry = row.entry;
        entry["name"] = "a";
        auto project = read_project_detail(entry, English);
        EXPECT_EQ(project.state, row.state);
        EXPECT_EQ(project.detail, row.detail);
        EXPECT_EQ(project.address, row.address);
    }
}

// A project's row and the Shared sites card name what is missing the same way, in each language.
TEST(ProjectRecords, ARowSaysWhatItNeedsAsTheSharedSitesCardDoes)
{
    // One list feeds both sides, so a difference in the texts can come just from how each side
    // words it. The names mix two versioned runtimes with one that has no version.
    const std::vector<std::string> missing{"php 7.4", "apache 2.4", "nginx"};
    SharedSitesInfo shared;
    shared.on = true;
    shared.state = "needs_download";
    shared.missing = missing;
    // Every language is tried with both project states, since off and needs_download must lead to
    // the same line as the card's.
    for (auto language : {English, UiLanguage::arabic, UiLanguage::central_kurdish}) {
        SCOPED_TRACE(static_cast<int>(language));
        const std::string card = shared_card_state(shared, {}, language).line;
        for (const char* state : {"off", "needs_download"}) {
            SCOPED_TRACE(state);
            auto project = read_project_detail({{"name", "a"}, {"state", state}, {"missing", missing}}, language);
            EXPECT_EQ(project.detail, card);
        }
    }
    // The comparison above would hold even if both sides were wrong in the same way, so the
    // English text is also pinned outright.
    EXPECT_EQ(read_project_detail({{"name", "a"}, {"state", "off"}, {"missing", missing}}, English).detail,
              "Needs PHP 7.4, Apache 2.4, nginx");
}

// A path is left-to-right text, so in Arabic it stands between U+202A and U+202C; otherwise its
// slashes could be shown out of order.
TEST(ProjectRecords, PathDetailIsEmbeddedLeftToRightInArabic)
{
    auto project = read_project_detail({{"name", "a"}, {"state", "off"}, {"path", "/w/a"}}, UiLanguage::arabic);
    EXPECT_EQ(project.detail, "\u202A/w/a\u202C");
}

// The entry names node before python and static before web, yet the chips follow their own order:
// PHP, Python, Node, database, Static, then the web server.
TEST(ProjectRecords, ChipsComeInTheirFixedOrder)
{
    json entry = {{"name", "a"},    {"php", "8.3"},   {"node", "22"}, {"python", "3.11"}, {"database", "mariadb-11.4"},
                  {"static", true}, {"web", "apache"}};
    EXPECT_EQ(read_project_detail(entry, English).chips,
              (std::vector<std::string>{"PHP 8.3", "Python 3.11", "Node 22", "MariaDB 11.4", "Static", "Apache"}));
    // With just a wanted web server the chip reads nginx, even though the text here is caddy. An
    // entry with neither web nor wants gets no chip.
    json nginx = {{"name", "a"}, {"wants", {{"web", "caddy"}}}};
    EXPECT_EQ(read_project_detail(nginx, English).chips, (std::vector<std::string>{"nginx"}));
    EXPECT_TRUE(read_project_detail({{"name", "a"}}, English).chips.empty());
}

// Static is a translated word, while PHP and Apache are names and stay the same in each language.
TEST(ProjectRecords, TheStaticChipIsInTheWindowsLanguage)
{
    const struct {
        const char* name;
        UiLanguage language;
        std::vector<std::string> chips;
    } rows[] = {
        {"English", English, {"PHP 8.3", "Static", "Apache"}},
        {"Arabic", UiLanguage::arabic, {"PHP 8.3", "ثابت", "Apache"}},
        {"Central Kurdish", UiLanguage::central_kurdish, {"PHP 8.3", "جێگیر", "Apache"}},
    };
    json entry = {{"name", "a"}, {"php", "8.3"}, {"static", true}, {"web", "apache"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(read_project_detail(entry, row.language).chips, row.chips);
    }
}

// A wrong type counts as absent and isn't converted: the text "true" doesn't turn on on, and the
// number 1 doesn't turn on keep_running. Lists lose their unfit items and keep the rest.
TEST(ProjectRecords, MistypedMembersGiveDefaults)
{
    json entry = {
        {"name", "a"}, {"on", "true"}, {"keep_running", 1}, {"wants", json::array()}, {"missing", {"php 8.3", 5, ""}}};
    auto project = read_project_detail(entry, English);
    EXPECT_FALSE(project.on);
    EXPECT_FALSE(project.keep_running);
    // An empty list isn't an object, so wants stays unset and isn't filled with defaults.
    EXPECT_FALSE(project.wants.has_value());
    EXPECT_EQ(project.missing, (std::vector<std::string>{"php 8.3"}));

    // php set to false is a value of its own: it sets php_off and leaves the version empty. web is
    // absent and becomes nginx, and the numbers in extensions and php_ini are dropped while their
    // neighbours stay.
    auto wants =
        read_project_detail(
            {{"name", "a"},
             {"wants",
              {{"php", false}, {"extensions", {"-xdebug", 3}}, {"php_ini", {{"memory_limit", "1G"}, {"x", 1}}}}}},
            English)
            .wants;
    ASSERT_TRUE(wants.has_value());
    EXPECT_TRUE(wants->php_off);
    EXPECT_EQ(wants->php, "");
    EXPECT_EQ(wants->web, "nginx");
    EXPECT_EQ(wants->extensions, (std::vector<std::string>{"-xdebug"}));
    EXPECT_EQ(wants->php_ini, (std::map<std::string, std::string>{{"memory_limit", "1G"}}));
}

// The empty name and the bare 7 are skipped without ending the read, and the entries left keep the
// reply's order.
TEST(ProjectRecords, ListSkipsEntriesWithoutName)
{
    json result = {{"projects", {{{"name", "a"}}, {{"name", ""}}, 7, {{"name", "b"}}}}};
    auto projects = read_projects_list(result, English);
    ASSERT_EQ(projects.size(), 2u);
    EXPECT_EQ(projects[0].name, "a");
    EXPECT_EQ(projects[1].name, "b");
    // A reply that isn't an object, or whose projects isn't a list, gives an empty list.
    EXPECT_TRUE(read_projects_list(json::array(), English).empty());
    EXPECT_TRUE(read_projects_list({{"projects", "x"}}, English).empty());
}

// The part before the dash picks the display name whatever its case, and the part after it is the
// version. With nothing after the dash no trailing space is left, and an unknown kind such as
// sqlite comes back as it was.
TEST(ProjectRecords, DatabaseKindNames)
{
    EXPECT_EQ(database_kind_name("mariadb-11.4"), "MariaDB 11.4");
    EXPECT_EQ(database_kind_name("MariaDB-11.4"), "MariaDB 11.4");
    EXPECT_EQ(database_kind_name("mysql-8.0"), "MySQL 8.0");
    EXPECT_EQ(database_kind_name("postgres-"), "PostgreSQL");
    EXPECT_EQ(database_kind_name("sqlite"), "sqlite");
}

}  // namespace
}  // namespace zephrakon::window
