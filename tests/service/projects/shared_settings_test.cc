/*
 * Covers the "shared" member of the settings, the listing of the www folder and the URLs of shared
 * sites. Reading turns the JSON into SharedSettings or an error text that names the bad field;
 * writing puts the struct back into the same JSON. The listing goes through a folder's subfolders
 * and gives each a kind, whether its name can serve as a host name, and the project it clashes
 * with.
 */
#include "service/projects/shared_settings.h"

#include <gtest/gtest.h>

#include "core/encodings/text_paths.h"
#include "service/projects/www_folders.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

using nlohmann::json;
using test::TempFolder;

// A JSON null means that no "shared" member is made at all, which is how the first row gets a
// config without one.
AppConfig with_shared(const json& shared)
{
    AppConfig config;
    if (!shared.is_null())
        config.other["shared"] = shared;
    return config;
}

TEST(SharedSettingsTest, ReadsTheMemberWithItsChecksAndMessages)
{
    // For a row with an error, the columns after it aren't compared.
    struct Row {
        std::string name;
        json shared;
        std::string error;  // empty: read
        bool on;
        std::optional<std::string> dir;
        std::optional<std::string> php;
        WebServer web;
        std::optional<std::string> database;
    };
    const std::optional<std::string> none;
    // A missing web and a null web differ: the first reads as apache, the second as nginx. The
    // nested braces become JSON objects because each inner pair starts with a string.
    const std::vector<Row> rows = {
        {"no member", nullptr, "", false, none, none, WebServer::apache, none},
        {"empty object", json::object(), "", false, none, none, WebServer::apache, none},
        {"web null is nginx", {{"web", nullptr}}, "", false, none, none, WebServer::nginx, none},
        {"everything",
         {{"on", true},
          {"dir", "/srv/./sites/www/"},
          {"php", "8.3"},
          {"web", "nginx"},
          {"database", "mariadb-11.4"},
          {"note", 1}},
         "",
         true,
         "/srv/sites/www",
         "8.3",
         WebServer::nginx,
         "mariadb-11.4"},
        {"newest is no php", {{"php", "newest"}}, "", false, none, none, WebServer::apache, none},
        {"not an object", json::array(), "\"shared\" must be an object", false, none, none, WebServer::apache, none},
        {"on as text", {{"on", "yes"}}, "shared.on must be true or false", false, none, none, WebServer::apache, none},
        {"dir as number", {{"dir", 5}}, "shared.dir must be a path", false, none, none, WebServer::apache, none},
        {"relative dir",
         {{"dir", "www"}},
         "shared.dir must be a full path",
         false,
         none,
         none,
         WebServer::apache,
         none},
        {"php false",
         {{"php", false}},
         "shared.php can't be false: shared sites always have PHP",
         false,
         none,
         none,
         WebServer::apache,
         none},
        {"other web",
         {{"web", "iis"}},
         "shared.web must be \"nginx\" or \"apache\"",
         false,
         none,
         none,
         WebServer::apache,
         none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shared = read_shared_settings(with_shared(row.shared));
        if (!row.error.empty()) {
            ASSERT_FALSE(shared);
            EXPECT_EQ(shared.error(), row.error);
            continue;
        }
        ASSERT_TRUE(shared) << shared.error();
        EXPECT_EQ(shared->on, row.on);
        // Compared as text, so the row shows the tidied form: "/srv/./sites/www/" is read as
        // "/srv/sites/www".
        EXPECT_EQ(shared->dir ? std::optional(path_to_utf8(*shared->dir)) : std::nullopt, row.dir);
        EXPECT_EQ(shared->php, row.php);
        EXPECT_EQ(shared->web, row.web);
        // The choice is turned back into its one-text form, so "mariadb-11.4" in the JSON has to
        // survive being split into name and version.
        EXPECT_EQ(shared->database ? std::optional(database_choice_text(*shared->database)) : std::nullopt,
                  row.database);
    }
}

TEST(SharedSettingsTest, WritingKeepsUnknownMembersAndDropsClearedOnes)
{
    // php, dir and database are stored here but unset in the struct written next, so all three
    // must disappear. note is unknown to the struct and must stay.
    AppConfig config = with_shared({{"note", "mine"}, {"php", "8.2"}, {"dir", "/old"}, {"database", "x"}});
    SharedSettings shared;
    shared.on = true;
    shared.web = WebServer::nginx;
    write_shared_settings(config, shared);
    EXPECT_EQ(config.other["shared"], (json{{"note", "mine"}, {"on", true}, {"web", "nginx"}}));

    shared.dir = "/srv/www";
    shared.php = "8.4";
    shared.database = DatabaseChoice{"mariadb", "11.4"};
    // Indexing a JSON array with a text key throws in nlohmann::json, so writing has to replace
    // the array with an object first.
    config.other = json::array();
    write_shared_settings(config, shared);
    EXPECT_EQ(
        config.other["shared"],
        (json{{"on", true}, {"dir", "/srv/www"}, {"php", "8.4"}, {"web", "nginx"}, {"database", "mariadb-11.4"}}));
    // Reads back what was just written, so the two directions are held to the same format.
    const auto again = read_shared_settings(config);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->php, "8.4");
    EXPECT_EQ(again->dir, std::filesystem::path("/srv/www"));

    // A backslash is a file-name character here, kept as it is.
    shared.dir = "/home/u/a \\ b";
    // The path has a single backslash; the doubled one is C++ escaping. It must neither turn into
    // a slash on writing nor on reading.
    write_shared_settings(config, shared);
    EXPECT_EQ(config.other["shared"]["dir"], "/home/u/a \\ b");
    const auto kept = read_shared_settings(config);
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->dir, std::filesystem::path("/home/u/a \\ b"));
}

TEST(SharedSettingsTest, WwwFoldersAreListedWithTheirKinds)
{
    TempFolder www;
    www.write("Shop/index.html", "");
    // The sole file lies two levels down, yet the folder counts as static rather than empty.
    www.write("shop/a/b", "");
    www.write("blog/page.php", "");
    www.write("legacy/INDEX.PHP", "");  // file names are case-sensitive here: not index.php
    www.write("notes/page.PHP", "");
    www.write("app/package.json", "{}");
    www.write("ml/manage.py", "");
    www.write("My Site/index.php", "");
    www.write(".hidden/index.php", "");
    www.write("file.txt", "");
    std::filesystem::create_directories(www / "bare");
    // A link to a folder is listed like a folder and takes its kind from the target, here php from
    // blog.
    std::filesystem::create_directory_symlink(www / "blog", www / "linked");
    AppConfig config;
    config.projects.push_back(Project{"shop", "/p/shop", false, false, json::object(), ""});

    const auto folders = list_www_folders(www.path(), config);

    // Name, kind, usable as a host name, clashing project. Capitals sort before small letters, so
    // Shop comes before app. A capital or a space rules a name out as a host, and Shop doesn't
    // clash with the project shop. The hidden folder and the plain file are left out.
    const std::vector<std::tuple<std::string, std::string, bool, std::optional<std::string>>> expected = {
        {"My Site", "php", false, std::nullopt}, {"Shop", "static", false, std::nullopt},
        {"app", "node", true, std::nullopt},     {"bare", "empty", true, std::nullopt},
        {"blog", "php", true, std::nullopt},     {"legacy", "static", true, std::nullopt},
        {"linked", "php", true, std::nullopt},   {"ml", "python", true, std::nullopt},
        {"notes", "static", true, std::nullopt}, {"shop", "static", true, "shop"},
    };
    // Has to stop the test on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(folders.size(), expected.size());
    for (std::size_t i = 0; i < folders.size(); ++i) {
        SCOPED_TRACE(folders[i].name);
        EXPECT_EQ(folders[i].name, std::get<0>(expected[i]));
        EXPECT_EQ(project_kind_name(folders[i].kind), std::get<1>(expected[i]));
        EXPECT_EQ(folders[i].host, std::get<2>(expected[i]));
        EXPECT_EQ(folders[i].clash, std::get<3>(expected[i]));
    }
    // A www folder that doesn't exist gives an empty list, not an error.
    EXPECT_TRUE(list_www_folders(www / "absent", config).empty());
}

TEST(SharedSettingsTest, SiteUrlLeavesOutTheStandardPorts)
{
    // The flag picks the port and the scheme: false takes the first port with http, true the
    // second with https. Port 80 or 443 is dropped for its own scheme, while 8443 stays in the
    // URL.
    EXPECT_EQ(site_url(80, 443, false), "http://localhost");
    EXPECT_EQ(site_url(80, 443, true), "https://localhost");
    EXPECT_EQ(site_url(8080, 8443, false), "http://localhost:8080");
    EXPECT_EQ(site_url(8080, 8443, true), "https://localhost:8443");
}

}  // namespace
}  // namespace zephrakon::service
