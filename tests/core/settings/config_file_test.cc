/*
 * Checks loading and saving of the configuration file: what is accepted, the exact text of each
 * refusal and the exact bytes written. Loading splits the JSON into members the program knows and
 * leftovers, kept in "other" for the whole file and "extra" for a project. Saving merges both
 * again, so settings unknown to the loader survive a round trip. A save goes through a temporary
 * file that replaces the target, and the last tests make either half of that fail.
 */
#include "core/settings/config_file.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/temporary_files.h"

namespace zephrakon::core {
namespace {

TEST(ConfigFile, MissingFileIsTheEmptyConfiguration)
{
    // The "data" folder doesn't exist yet. Loading treats that as an empty configuration, and the
    // save below has to create the folder.
    test::TempFolder temp;
    auto file = config_path(temp / "data");
    EXPECT_EQ(file, temp / "data/config.json");
    auto config = load_config(file);
    ASSERT_TRUE(config) << config.error();
    EXPECT_FALSE(config->projects_dir);
    EXPECT_TRUE(config->projects.empty());
    // "other" must be an empty object; a default nlohmann value is null and would compare unequal.
    EXPECT_EQ(config->other, nlohmann::json::object());

    auto saved = save_config(file, *config);

    ASSERT_TRUE(saved) << saved.error();
    // The project list is written even when empty, while an unset projects_dir is left out.
    EXPECT_EQ(test::read_text(file), "{\n  \"projects\": []\n}\n");
}

TEST(ConfigFile, KeepsUnknownMembersAndWritesSortedKeys)
{
    test::TempFolder temp;
    // The text starts with a UTF-8 byte order mark, which the loader has to skip, and its keys are
    // deliberately out of order.
    auto file =
        temp.write("config.json",
                   "\xef\xbb\xbf{\"zeta\": {\"b\": 1, \"a\": [true, null]},\n"
                   " \"projects\": [{\"path\": \"/sites/./shop/\", \"name\": \"shop\", \"color\": \"r\xc3\xa9\x64\",\n"
                   "                \"on\": true, \"database_name\": \"legacy\", \"tags\": {\"x\": 2}},\n"
                   "               {\"name\": \"blog\", \"path\": \"/sites/blog\"}],\n"
                   " \"alpha\": \"first\", \"projects_dir\": \"/home/u/../u/Sites\", \"php\": {\"8.3\": {}}}");
    auto config = load_config(file);
    ASSERT_TRUE(config) << config.error();
    // Paths are tidied on load: "/home/u/../u/Sites" becomes "/home/u/Sites", and the project's
    // "/sites/./shop/" loses both the dot and the last slash.
    EXPECT_EQ(config->projects_dir, std::filesystem::path("/home/u/Sites"));
    ASSERT_EQ(config->projects.size(), 2u);
    // This refers into config, which therefore must stay unchanged until the last comparison of
    // the test.
    const Project& shop = config->projects[0];
    EXPECT_EQ(shop.name, "shop");
    EXPECT_EQ(shop.path, "/sites/shop");
    EXPECT_TRUE(shop.on);
    EXPECT_FALSE(shop.keep_running);
    EXPECT_EQ(shop.database_name, "legacy");
    // Known members are taken out of "extra", so the same value isn't held in two places.
    EXPECT_EQ(shop.extra, nlohmann::json::parse(R"({"color": "réd", "tags": {"x": 2}})"));
    const Project& blog = config->projects[1];
    EXPECT_FALSE(blog.on);
    EXPECT_FALSE(blog.keep_running);
    EXPECT_EQ(blog.database_name, "");
    EXPECT_EQ(blog.extra, nlohmann::json::object());
    // "php" stays in "other" although the program uses it elsewhere; this loader only passes it
    // through.
    EXPECT_EQ(config->other, nlohmann::json::parse(R"({"zeta": {"b": 1, "a": [true, null]}, "alpha": "first",
                                                      "php": {"8.3": {}}})"));

    auto saved = save_config(file, *config);

    ASSERT_TRUE(saved) << saved.error();
    // Known and unknown keys are sorted together at each level. The two switches are written even
    // when false, but an empty database_name is left out, as the second project shows. The byte
    // order mark isn't written back.
    EXPECT_EQ(test::read_text(file), R"({
  "alpha": "first",
  "php": {
    "8.3": {}
  },
  "projects": [
    {
      "color": "réd",
      "database_name": "legacy",
      "keep_running": false,
      "name": "shop",
      "on": true,
      "path": "/sites/shop",
      "tags": {
        "x": 2
      }
    },
    {
      "keep_running": false,
      "name": "blog",
      "on": false,
      "path": "/sites/blog"
    }
  ],
  "projects_dir": "/home/u/Sites",
  "zeta": {
    "a": [
      true,
      null
    ],
    "b": 1
  }
}
)");
    auto again = load_config(file);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->other, config->other);
    EXPECT_EQ(again->projects[0].extra, shop.extra);
}

TEST(ConfigFile, SaveReplacesIllFormedTextAndSetMembersWin)
{
    test::TempFolder temp;
    AppConfig config;
    // The literal is split because "b" is a hex digit and would otherwise become part of the \xff
    // escape. The lone byte 0xff isn't valid UTF-8, and saving replaces it with U+FFFD instead of
    // failing.
    config.other["note"] = std::string("a\xff"
                                       "b");
    Project project;
    project.name = "shop";
    project.path = "/sites/shop";
    project.keep_running = true;
    // These leftovers clash with real members. The members win, and since database_name is empty,
    // the stale one must disappear rather than show through.
    project.extra = {{"name", "stale"}, {"on", "stale"}, {"database_name", "stale"}};
    config.projects.push_back(project);
    auto saved = save_config(temp / "config.json", config);
    ASSERT_TRUE(saved) << saved.error();
    EXPECT_EQ(test::read_text(temp / "config.json"), R"({
  "note": "a�b",
  "projects": [
    {
      "keep_running": true,
      "name": "shop",
      "on": false,
      "path": "/sites/shop"
    }
  ]
}
)");
}

TEST(ConfigFile, RefusesFaultyFiles)
{
    test::TempFolder temp;
    std::string file = (temp / "config.json").string();
    std::string many = "{\"projects\": [";
    // Indexes 0 to 500 make 501 entries, one more than allowed. The names differ, so the count is
    // the sole fault.
    for (int index = 0; index < 501; ++index)
        many += std::string(index ? "," : "") + "{\"name\": \"p" + std::to_string(index) + "\", \"path\": \"/p\"}";
    many += "]}";

    // The parser is strict: comments, trailing commas and ill-formed UTF-8 are refused, as is
    // nesting 200000 levels deep, all with the same message. Later faults name the member and, for
    // a project, its index counted from 0. The row with both switches wrong fixes the order of the
    // checks: "on" is reported before "keep_running", whatever their order in the file.
    const struct {
        const char* name;
        std::string content;
        std::string expected;
    } rows[] = {
        {"array", "[]", file + " is not valid JSON"},
        {"comment", "{/* no */}", file + " is not valid JSON"},
        {"trailing comma", "{\"a\": 1,}", file + " is not valid JSON"},
        {"ill-formed UTF-8", "{\"a\": \"\xc3\x28\"}", file + " is not valid JSON"},
        {"empty file", "", file + " is not valid JSON"},
        {"nested too deeply", "{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
         file + " is not valid JSON"},
        {"projects_dir not text", "{\"projects_dir\": 5}", file + ": projects_dir must be a path"},
        {"projects_dir relative", "{\"projects_dir\": \"Sites\"}", file + ": projects_dir must be a full path"},
        {"projects_dir with NUL", "{\"projects_dir\": \"/a\\u0000b\"}", file + ": projects_dir must be a full path"},
        {"projects an object", "{\"projects\": {}}", file + ": projects must be a list of at most 500"},
        {"501 projects", many, file + ": projects must be a list of at most 500"},
        {"entry not an object", "{\"projects\": [1]}", file + ": projects[0] needs a \"name\" and a \"path\""},
        {"no path", R"({"projects": [{"name": "a"}]})", file + ": projects[0] needs a \"name\" and a \"path\""},
        {"name not text", R"({"projects": [{"name": 1, "path": "/a"}]})",
         file + ": projects[0] needs a \"name\" and a \"path\""},
        {"second entry's name", R"({"projects": [{"name": "a", "path": "/a"}, {"name": "B", "path": "/b"}]})",
         file + ": projects[1]: the name may use only a-z, 0-9 and - (it becomes <name>.localhost)"},
        {"relative path", R"({"projects": [{"name": "a", "path": "a"}]})",
         file + ": projects[0]: the path must be a full path"},
        {"path with NUL", R"({"projects": [{"name": "a", "path": "/a\u0000/b"}]})",
         file + ": projects[0]: the path must be a full path"},
        {"on null", R"({"projects": [{"name": "a", "path": "/a", "on": null}]})",
         file + ": projects[0]: on must be true or false"},
        {"keep_running text", R"({"projects": [{"name": "a", "path": "/a", "keep_running": "yes"}]})",
         file + ": projects[0]: keep_running must be true or false"},
        {"on before keep_running", R"({"projects": [{"name": "a", "path": "/a", "keep_running": 1, "on": 0}]})",
         file + ": projects[0]: on must be true or false"},
        {"empty database_name", R"({"projects": [{"name": "a", "path": "/a", "database_name": ""}]})",
         file + ": projects[0]: database_name may use only a-z, 0-9 and _"},
        {"database_name with hyphen", R"({"projects": [{"name": "a", "path": "/a", "database_name": "a-b"}]})",
         file + ": projects[0]: database_name may use only a-z, 0-9 and _"},
        {"database_name not text", R"({"projects": [{"name": "a", "path": "/a", "database_name": 7}]})",
         file + ": projects[0]: database_name may use only a-z, 0-9 and _"},
        {"name used twice", R"({"projects": [{"name": "a", "path": "/a"}, {"name": "a", "path": "/b"}]})",
         file + ": the name a is used twice"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row overwrites the same file, so the path in the expected messages can be built
        // once.
        temp.write("config.json", row.content);
        auto config = load_config(file);
        ASSERT_FALSE(config);
        EXPECT_EQ(config.error(), row.expected);
    }
}

// Project names must be unique, but paths and database names may be shared. 500 entries are
// exactly the limit and must load.
TEST(ConfigFile, AcceptsWhatTheLoadDoesNotCheck)
{
    test::TempFolder temp;
    std::string content = "{\"projects\": [";
    for (int index = 0; index < 500; ++index)
        content += std::string(index ? "," : "") + "{\"name\": \"p" + std::to_string(index) +
            "\", \"path\": \"/same\", \"database_name\": \"shared\"}";
    content += "]}";
    auto file = temp.write("config.json", content);
    auto config = load_config(file);
    ASSERT_TRUE(config) << config.error();
    EXPECT_EQ(config->projects.size(), 500u);

    // Deep, but within the limit: kept and written back.
    temp.write("config.json", "{\"a\": " + std::string(100, '[') + std::string(100, ']') + "}");
    config = load_config(file);
    ASSERT_TRUE(config) << config.error();
    auto saved = save_config(file, *config);
    EXPECT_TRUE(saved) << saved.error();
}

TEST(ConfigFile, ReadsAtMostOneMebibyte)
{
    test::TempFolder temp;
    std::string body = "{\"pad\": \"\"}";
    // The frame without padding takes 11 bytes, so 1048576 - 11 = 1048565 letters fill the file to
    // the limit exactly.
    std::string exact = "{\"pad\": \"" + std::string(MaxConfigBytes - body.size(), 'x') + "\"}";
    ASSERT_EQ(exact.size(), 1048576u);
    auto file = temp.write("config.json", exact);
    auto config = load_config(file);
    EXPECT_TRUE(config) << config.error();

    // The extra blank keeps the JSON valid, so the size alone causes the refusal.
    temp.write("config.json", exact + " ");
    config = load_config(file);
    ASSERT_FALSE(config);
    EXPECT_EQ(config.error(), "can't read " + file.string());

    // A folder in the file's place is a read error; it must not pass for a missing file, which
    // would load as empty.
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    config = load_config(file);
    ASSERT_FALSE(config);
    EXPECT_EQ(config.error(), "can't read " + file.string());
}

TEST(ConfigFile, FailedSaveKeepsTheOldFileAndNoTemporary)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    test::TempFolder temp;
    auto file = temp.write("data/config.json", "{\"projects\": []}\n");
    // Without write permission on the folder the temporary can't be created, so the save stops
    // before it touches the old file.
    std::filesystem::permissions(temp / "data",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    AppConfig config;
    config.other["changed"] = true;
    auto saved = save_config(file, config);
    ASSERT_FALSE(saved);
    const std::string& error = saved.error();
    // The end of the temporary's name and the system's reason vary, so the message is compared up
    // to ".tmp-".
    EXPECT_TRUE(error.starts_with("can't write " + file.string() + ".tmp-")) << error;
    // Write permission comes back so that the temporary folder can be emptied at the end.
    std::filesystem::permissions(temp / "data", std::filesystem::perms::owner_all);
    EXPECT_EQ(test::read_text(file), "{\"projects\": []}\n");
    EXPECT_FALSE(test::has_temporary_files(temp / "data"));
}

TEST(ConfigFile, FailedReplaceKeepsTheTargetAndNoTemporary)
{
    test::TempFolder temp;
    auto file = temp / "config.json";
    // Writing "keep" turns config.json into a folder that isn't empty. The temporary can be
    // written this time, but renaming it over such a folder fails, and the save has to remove it
    // again.
    temp.write("config.json/keep", "old");
    auto saved = save_config(file, AppConfig{});
    ASSERT_FALSE(saved);
    const std::string& error = saved.error();
    EXPECT_TRUE(error.starts_with("can't replace " + file.string() + ": ")) << error;
    EXPECT_EQ(test::read_text(file / "keep"), "old");
    EXPECT_FALSE(test::has_temporary_files(temp.path()));
}

// HOME must be a full path: "ana" is treated like an unset variable, so no folder relative to the
// current one is ever proposed.
TEST(ConfigFile, DefaultProjectsFolderIsBelowHome)
{
    test::EnvironmentGuard environment;
    environment.set("HOME", "/home/ana");
    EXPECT_EQ(default_projects_dir(), std::filesystem::path("/home/ana/Zephrakon/projects"));
    environment.set("HOME", "ana");
    EXPECT_EQ(default_projects_dir(), std::nullopt);
    environment.unset("HOME");
    EXPECT_EQ(default_projects_dir(), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::core
