/*
 * Exercises adding, renaming, removing and finding projects in the list held by AppConfig. Adding
 * needs real folders, which Sites makes, while projects that merely have to be in the list are
 * pushed in through registered with no check at all. A project's database goes by database_name
 * or, when that is empty, by the project's name with hyphens turned into underscores; many of the
 * collisions tested here follow from that. A refused add or rename must leave its exact message in
 * error.
 */
#include "core/projects/project_list.h"

#include <gtest/gtest.h>

#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// Builds an entry without going through add_project_to_config, so the path need not exist and the
// name may be one that adding would refuse, such as "test". An empty database_name means the
// database follows the name: my-shop uses my_shop.
Project registered(std::string name, std::filesystem::path path, std::string database_name = "")
{
    Project project;
    project.name = std::move(name);
    project.path = std::move(path);
    project.database_name = std::move(database_name);
    return project;
}

// A temporary folder with project folders in it, already in their final form.
struct Sites {
    // Must stay above root: members are initialised in the order they are declared, and root's
    // initialiser reads temp.
    test::TempFolder temp;
    // Added projects store the canonical path, so the expected paths have to start from one too,
    // or they would differ wherever the temporary folder is itself reached through a link.
    std::filesystem::path root = std::filesystem::canonical(temp.path());

    std::filesystem::path make(const std::string& relative) const
    {
        std::filesystem::create_directories(root / relative);
        return root / relative;
    }
};

TEST(AddProject, DerivesFreeNamesFromTheFolder)
{
    Sites sites;
    // One config serves all the rows, so their order matters: "My Shop" and "my_shop" both give
    // my-shop, and the later ones get -2 and -3 because the earlier ones are already in the list.
    AppConfig config;
    std::string error;
    // A name has at most 63 characters, number included. 60 y's plus "-z-q" is 64, so the cut
    // leaves "-z-" at the end and the last hyphen goes, giving 62 characters. The next folder with
    // that name needs "-2", which leaves 61 for the rest; the cut now ends on the hyphen after the
    // y's, so that goes as well and the result is 60 y's plus "-2".
    const struct {
        const char* name;
        std::string folder;
        std::string expected;
    } rows[] = {
        {"first of its name", "a/My Shop", "my-shop"},
        {"second of its name", "b/My Shop", "my-shop-2"},
        {"third of its name", "c/my_shop", "my-shop-3"},
        {"phpMyAdmin's name is passed over", "phpMyAdmin", "phpmyadmin-2"},
        {"MariaDB's own database name is passed over", "test", "test-2"},
        {"another reserved name", "d/mysql", "mysql-2"},
        {"shared sites' names are not MariaDB's", "www", "www"},
        {"long name loses its end to the number", "e/" + std::string(63, 'x'), std::string(63, 'x')},
        {"long name numbered", "f/" + std::string(63, 'x'), std::string(61, 'x') + "-2"},
        {"cut at 63 drops the hyphen it ends on", "g/" + std::string(60, 'y') + "-z-q", std::string(60, 'y') + "-z"},
        {"cut for the number drops a hyphen", "h/" + std::string(60, 'y') + "-z-q", std::string(60, 'y') + "-2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto project = test::kept(add_project_to_config(config, sites.make(row.folder), ""), error);
        ASSERT_TRUE(project) << error;
        EXPECT_EQ(project->name, row.expected);
        EXPECT_EQ(project->path, sites.root / row.folder);
        EXPECT_FALSE(project->on);
        EXPECT_FALSE(project->keep_running);
        EXPECT_EQ(project->database_name, "");
        // The new project must be the last in the list, under the same name as in the returned
        // copy.
        EXPECT_EQ(config.projects.back().name, row.expected);
    }
}

TEST(AddProject, DerivedNameSkipsADatabaseNameInUse)
{
    Sites sites;
    AppConfig config;
    // No project is called shop here, but project a uses the database shop. A new project named
    // shop would share it, so the derived name has to move on to shop-2.
    config.projects.push_back(registered("a", "/elsewhere/a", "shop"));
    std::string error;
    auto project = test::kept(add_project_to_config(config, sites.make("shop"), ""), error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->name, "shop-2");
}

TEST(AddProject, RefusesAChosenNameInOrder)
{
    Sites sites;
    auto folder = sites.make("site");
    // The three entries each block a different way: shop by its name, a by a database name unlike
    // its own name, and my-blog by a name whose database is my_blog.
    AppConfig base;
    base.projects.push_back(registered("shop", "/elsewhere/shop"));
    base.projects.push_back(registered("a", "/elsewhere/a", "legacy"));
    base.projects.push_back(registered("my-blog", "/elsewhere/blog"));

    // Deriving a name steps past a clash by adding a number, but a chosen name is refused instead.
    // The reserved names are compared in their database form, so performance-schema, which is a
    // valid project name, is refused as performance_schema. For my-blog both the name and the
    // database my_blog are taken, and the name is reported.
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } rows[] = {
        {"name rule", "My Shop", "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)"},
        {"name in use", "shop", "there's already a project called shop"},
        {"phpMyAdmin's name", "phpmyadmin", "phpmyadmin.localhost is kept for phpMyAdmin; choose another name"},
        {"another project's own database name", "legacy", "the database legacy is a's; choose another name"},
        {"another project's derived database name", "my-blog", "there's already a project called my-blog"},
        {"MariaDB's own database", "mysql",
         "\"mysql\" is one of MariaDB's or shared sites' names; choose another name"},
        {"MariaDB's test database", "test", "\"test\" is one of MariaDB's or shared sites' names; choose another name"},
        {"MariaDB's schema through hyphens", "performance-schema",
         "\"performance_schema\" is one of MariaDB's or shared sites' names; choose another name"},
        {"MariaDB's sys database", "mariadb-sys",
         "\"mariadb_sys\" is one of MariaDB's or shared sites' names; choose another name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh copy for each row keeps one row's outcome from affecting the next, and lets the
        // size check below show that a refusal adds nothing.
        AppConfig config = base;
        std::string error;
        EXPECT_EQ(test::kept(add_project_to_config(config, folder, row.input), error), std::nullopt);
        EXPECT_EQ(error, row.expected);
        EXPECT_EQ(config.projects.size(), 3u);
    }

    // The same folder with a free name is accepted, which shows that the refusals above came from
    // the names and not from the folder.
    AppConfig config = base;
    std::string error;
    auto project = test::kept(add_project_to_config(config, folder, "my-store"), error);
    ASSERT_TRUE(project) << error;
    EXPECT_EQ(project->name, "my-store");
    EXPECT_EQ(config.projects.size(), 4u);
}

TEST(AddProject, RefusesAFolderThatIsAlreadyAProject)
{
    Sites sites;
    auto folder = sites.make("My Shop");
    std::filesystem::create_directory_symlink(folder, sites.root / "shortcut");
    AppConfig config;
    std::string error;
    ASSERT_TRUE(test::kept(add_project_to_config(config, folder, ""), error)) << error;
    // This entry's folder doesn't exist, so the list holds a stale path next to the real one while
    // the rows below are checked.
    config.projects.push_back(registered("old", "/gone/away/site"));
    std::string expected = (sites.root / "My Shop").string() + " is already the project my-shop";

    const struct {
        const char* name;
        std::filesystem::path input;
    } rows[] = {
        {"same path", folder},
        {"trailing separator", folder.string() + "/"},
        {"dot segments", sites.root / "x" / ".." / "My Shop"},
        {"through a link", sites.root / "shortcut"},
    };
    // The rows only hold path values, so it is enough to create x before the loop. Without it,
    // "x/.." could not be resolved and the row would be refused as a missing folder.
    std::filesystem::create_directories(sites.root / "x");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The name "other" is free, so the folder is the one thing left to refuse. Whichever way
        // the folder is written, the message shows its final form.
        EXPECT_EQ(test::kept(add_project_to_config(config, row.input, "other"), error), std::nullopt);
        EXPECT_EQ(error, expected);
    }
    EXPECT_EQ(config.projects.size(), 2u);
}

TEST(AddProject, FolderRuleComesFirst)
{
    AppConfig config;
    std::string error;
    // Both arguments are bad: the path is relative and the name starts and ends with a hyphen. The
    // message shows which check runs first.
    EXPECT_EQ(test::kept(add_project_to_config(config, "relative/site", "-bad-"), error), std::nullopt);
    EXPECT_EQ(error, "the folder must be a full path");
}

TEST(AddProject, KeepsAtMost500Projects)
{
    Sites sites;
    auto folder = sites.make("site");
    AppConfig config;
    // 499 entries are pushed in directly, so the next add makes exactly 500 and must still pass,
    // while the one after it must be refused.
    for (int index = 0; index < 499; ++index)
        config.projects.push_back(registered("p" + std::to_string(index), "/nowhere/p" + std::to_string(index)));
    std::string error;
    ASSERT_TRUE(test::kept(add_project_to_config(config, folder, "five-hundredth"), error)) << error;
    EXPECT_EQ(config.projects.size(), 500u);

    auto another = sites.make("another");
    EXPECT_EQ(test::kept(add_project_to_config(config, another, ""), error), std::nullopt);
    EXPECT_EQ(error, "Zephrakon can keep at most 500 projects");
    EXPECT_EQ(config.projects.size(), 500u);
}

TEST(RenameProject, KeepsTheDatabaseUnderItsOldName)
{
    AppConfig config;
    config.projects.push_back(registered("my-shop", "/sites/shop"));
    config.projects.push_back(registered("test", "/sites/test"));
    std::string error;

    // value_or(nullptr) folds a refusal into a null pointer, so a single check covers both
    // outcomes before the project is read.
    Project* renamed = test::kept(rename_project(config, "my-shop", "my-store"), error).value_or(nullptr);
    ASSERT_NE(renamed, nullptr) << error;
    EXPECT_EQ(renamed->name, "my-store");
    EXPECT_EQ(renamed->database_name, "my_shop");
    EXPECT_EQ(renamed->path, "/sites/shop");

    // The kept database my_shop is again the one the new name stands for, so database_name goes
    // back to empty instead of repeating it.
    renamed = test::kept(rename_project(config, "my-store", "my-shop"), error).value_or(nullptr);
    ASSERT_NE(renamed, nullptr) << error;
    EXPECT_EQ(renamed->database_name, "");

    // MariaDB's own name was never a database of ours: the project takes the new name's.
    renamed = test::kept(rename_project(config, "test", "demo"), error).value_or(nullptr);
    ASSERT_NE(renamed, nullptr) << error;
    EXPECT_EQ(renamed->name, "demo");
    EXPECT_EQ(renamed->database_name, "");
}

TEST(RenameProject, RefusesInOrder)
{
    AppConfig base;
    base.projects.push_back(registered("shop", "/sites/shop"));
    base.projects.push_back(registered("blog", "/sites/blog", "news"));
    base.projects.push_back(registered("test", "/sites/test"));

    // Several rows break more than one rule to fix the order: "nope" is reported before the bad
    // new name "-bad". The project test has no database of its own to keep, so renaming it to news
    // would give it the database news, which blog already uses. Renaming it to sys fails for the
    // same reason: the new name's database would be a reserved one.
    const struct {
        const char* name;
        const char* old_name;
        const char* new_name;
        std::string expected;
    } rows[] = {
        {"unknown project", "nope", "-bad", "there's no project called nope"},
        {"same name", "shop", "shop", "the project is already called shop"},
        {"name rule", "shop", "Shop", "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)"},
        {"name in use", "shop", "blog", "there's already a project called blog"},
        {"phpMyAdmin's name", "shop", "phpmyadmin", "phpmyadmin.localhost is kept for phpMyAdmin; choose another name"},
        {"kept database in use", "test", "news", "the database news is blog's; choose another name"},
        {"from one MariaDB name to another", "test", "sys",
         "\"sys\" is one of MariaDB's or shared sites' names; choose another name"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AppConfig config = base;
        std::string error;
        EXPECT_EQ(test::kept(rename_project(config, row.old_name, row.new_name), error).value_or(nullptr), nullptr);
        EXPECT_EQ(error, row.expected);
        EXPECT_EQ(config.projects[0].name, "shop");
        EXPECT_EQ(config.projects[2].name, "test");
    }

    // Keeping its database, a project may take a name whose own database would be reserved.
    AppConfig config = base;
    std::string error;
    // The rename keeps the database shop, so the reserved name mysql never becomes a database
    // name.
    Project* renamed = test::kept(rename_project(config, "shop", "mysql"), error).value_or(nullptr);
    ASSERT_NE(renamed, nullptr) << error;
    EXPECT_EQ(renamed->database_name, "shop");
}

TEST(RemoveProject, RemovesOnlyTheNamedProject)
{
    AppConfig config;
    config.projects.push_back(registered("a", "/a"));
    config.projects.push_back(registered("b", "/b"));
    config.projects.push_back(registered("c", "/c"));
    // A name that isn't in the list gives false and changes nothing. After a real removal the
    // remaining projects keep their order.
    EXPECT_FALSE(remove_project_from_config(config, "missing"));
    EXPECT_EQ(config.projects.size(), 3u);
    EXPECT_TRUE(remove_project_from_config(config, "b"));
    ASSERT_EQ(config.projects.size(), 2u);
    EXPECT_EQ(config.projects[0].name, "a");
    EXPECT_EQ(config.projects[1].name, "c");
}

TEST(FindProject, ByNameAndByDatabase)
{
    // The first two projects both use the database my_shop, one through its name and one through
    // database_name, so the lookups below can tell which is found.
    std::vector<Project> projects = {registered("my-shop", "/a"), registered("b", "/b", "my_shop"),
                                     registered("c", "/c")};
    EXPECT_EQ(find_project(projects, "b"), &projects[1]);
    EXPECT_EQ(find_project(projects, "B"), nullptr);
    // The last argument names a project to leave out. With none left out, the first match wins;
    // leaving out my-shop finds b instead, and leaving out c finds nothing for c's own database.
    EXPECT_EQ(find_project_by_database(projects, "my_shop", ""), &projects[0]);
    EXPECT_EQ(find_project_by_database(projects, "my_shop", "my-shop"), &projects[1]);
    EXPECT_EQ(find_project_by_database(projects, "c", "c"), nullptr);
    // Project b has its own database_name, so its name no longer counts as a database.
    EXPECT_EQ(find_project_by_database(projects, "b", ""), nullptr);
}

}  // namespace
}  // namespace zephrakon::core
