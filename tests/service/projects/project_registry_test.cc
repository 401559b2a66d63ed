/*
 * Exercises the project registry over a real settings file in a temporary folder: adding,
 * switching, renaming, listing and removing projects, and editing a project's own zephrakon.json.
 * Calls answer with a value or leave a refusal with a code and a message. Many checks then read
 * config.json or the project's file from disk to see what was really stored, above all after a
 * refusal, when the files must be unchanged. Name, folder and database name are followed
 * separately, since a rename can change one and keep another.
 */
#include "service/projects/project_registry.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/saved_config.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

// A data folder, a HOME and a folder for projects, all temporary.
class ProjectRegistryTest : public ::testing::Test {
protected:
    // config_ and service_ are already constructed when this body makes the folders, so their
    // construction must not need them. The XDG variables are cleared because values from the
    // machine would name real folders outside temp_.
    ProjectRegistryTest()
    {
        std::filesystem::create_directories(temp_ / "data");
        std::filesystem::create_directories(temp_ / "home");
        environment_.set("HOME", (temp_ / "home").string());
        environment_.unset("XDG_CONFIG_HOME");
        environment_.unset("XDG_DATA_HOME");
        environment_.unset("XDG_CACHE_HOME");
    }

    // Making a folder that exists is no error, so a test can ask for the same name twice and get
    // the same path.
    std::filesystem::path folder(const std::string& name)
    {
        const auto path = temp_ / "sites" / name;
        std::filesystem::create_directories(path);
        return path;
    }

    // Taken from the data folder and not from service_, so a change that was answered but never
    // written shows up.
    [[nodiscard]] AppConfig saved() const { return test::saved_config(temp_ / "data"); }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    // Must come after temp_ and before service_: it is built from the one's path and handed to the
    // other, and the folder has to outlive both.
    ConfigStore config_{temp_ / "data"};
    ProjectRegistry service_{config_};
};

TEST_F(ProjectRegistryTest, AddDerivesFreeNamesAndSaves)
{
    base::Refusal refusal;
    // "My Shop" gives the name my-shop, and the database name has an underscore where the name has
    // a dash.
    const auto first = test::kept(service_.add(folder("My Shop"), ""), refusal);
    ASSERT_TRUE(first) << refusal.message;
    EXPECT_EQ(first->name, "my-shop");
    EXPECT_FALSE(first->on);
    EXPECT_EQ(first->state, SiteState::off);
    EXPECT_EQ(first->database_name, "my_shop");
    // Another folder, but its derived name is taken, so a number is added, starting with 2.
    const auto second = test::kept(service_.add(folder("my-shop"), ""), refusal);
    ASSERT_TRUE(second) << refusal.message;
    EXPECT_EQ(second->name, "my-shop-2");

    // The same folder a second time is refused, and not given a further name such as my-shop-3.
    EXPECT_FALSE(test::kept(service_.add(folder("my-shop"), ""), refusal));
    EXPECT_EQ(refusal.code, "bad_params");
    EXPECT_EQ(saved().projects.size(), 2u);
}

TEST_F(ProjectRegistryTest, AddsAtTheSameTimeAllLand)
{
    std::vector<std::filesystem::path> folders;
    for (int index = 0; index < 8; ++index)
        folders.push_back(folder("site" + std::to_string(index)));
    std::vector<std::thread> threads;
    for (const auto& path : folders) {
        // path is copied and refusal is the thread's own, so what the threads share is the
        // registry and the settings it stores.
        threads.emplace_back([&, path] {
            base::Refusal refusal;
            EXPECT_TRUE(test::kept(service_.add(path, ""), refusal)) << refusal.message;
        });
    }
    for (auto& thread : threads)
        thread.join();
    // If two adds both started from the same stored list, the later write would drop the other's
    // project and fewer than eight would be left.
    EXPECT_EQ(saved().projects.size(), folders.size());
}

TEST_F(ProjectRegistryTest, SetRemoveAndLookUp)
{
    base::Refusal refusal;
    const auto shop = folder("shop");
    ASSERT_TRUE(test::kept(service_.add(shop, "shop"), refusal));
    // An empty optional means leave as it is: here keep_running stays off, and the next call, with
    // two of them, changes nothing and still answers with the status.
    const auto on = test::kept(service_.set("shop", true, std::nullopt), refusal);
    ASSERT_TRUE(on);
    EXPECT_TRUE(on->on);
    EXPECT_EQ(on->state, SiteState::ready);
    EXPECT_FALSE(on->keep_running);
    const auto unchanged = test::kept(service_.set("shop", std::nullopt, std::nullopt), refusal);
    ASSERT_TRUE(unchanged);
    EXPECT_TRUE(unchanged->on);

    EXPECT_EQ(test::kept(service_.project_folder("shop"), refusal), shop);
    // Names are compared with their letter case, so Shop isn't shop.
    EXPECT_FALSE(test::kept(service_.project_folder("Shop"), refusal));
    EXPECT_EQ(refusal.code, "unknown_project");
    EXPECT_EQ(refusal.message, "there's no project called Shop");

    EXPECT_FALSE(test::kept(service_.set("Shop", true, std::nullopt), refusal));
    EXPECT_EQ(refusal.code, "unknown_project");
    EXPECT_FALSE(test::kept(service_.remove("blog"), refusal));
    EXPECT_EQ(refusal.message, "there's no project called blog");
    // The removed record is handed back for what goes after it, such as its database.
    const auto removed = test::kept(service_.remove("shop"), refusal);
    ASSERT_TRUE(removed) << refusal.message;
    EXPECT_EQ(removed->name, "shop");
    EXPECT_EQ(removed->path, shop);
    EXPECT_TRUE(saved().projects.empty());
}

TEST_F(ProjectRegistryTest, ListShowsStatesAndTheProjectsFolder)
{
    base::Refusal refusal;
    const auto gone = folder("gone");
    ASSERT_TRUE(test::kept(service_.add(folder("shop"), ""), refusal));
    ASSERT_TRUE(test::kept(service_.add(gone, ""), refusal));
    ASSERT_TRUE(test::kept(service_.set("gone", true, std::nullopt), refusal));
    // Removed after the project was added and switched on, so the list meets a stored record whose
    // folder is gone. Such a project stays in the list with a problem to show; it isn't dropped
    // and doesn't make the whole call fail.
    std::filesystem::remove(gone);
    const auto list = test::kept(service_.projects_list(), refusal);
    ASSERT_TRUE(list) << refusal.message;
    EXPECT_EQ(list->projects_dir, temp_ / "home/Zephrakon/projects");
    ASSERT_EQ(list->projects.size(), 2u);
    EXPECT_EQ(list->projects[0].state, SiteState::off);
    EXPECT_EQ(list->projects[1].state, SiteState::problem);
    EXPECT_EQ(list->projects[1].problem, "the folder " + gone.string() + " is missing");

    // Without HOME there is no default projects folder to name, but the list itself still comes.
    environment_.unset("HOME");
    const auto without_home = test::kept(service_.projects_list(), refusal);
    ASSERT_TRUE(without_home);
    EXPECT_FALSE(without_home->projects_dir);
}

TEST_F(ProjectRegistryTest, UnreadableSettingsRefuseEverythingAndStayAsTheyWere)
{
    const auto file = temp_.write("data/config.json", "{not json");
    base::Refusal refusal;
    EXPECT_FALSE(test::kept(service_.projects_list(), refusal));
    EXPECT_EQ(refusal.code, "config_unreadable");
    // rfind with position 0 tests for a prefix; what follows it isn't compared.
    EXPECT_EQ(refusal.message.rfind("Zephrakon's settings file can't be used: ", 0), 0u) << refusal.message;
    // Cleared before the next call, or the code left by the last refusal could pass the check by
    // itself.
    refusal = {};
    EXPECT_FALSE(test::kept(service_.add(folder("shop"), ""), refusal));
    EXPECT_EQ(refusal.code, "config_unreadable");
    refusal = {};
    EXPECT_FALSE(test::kept(service_.set("shop", true, std::nullopt), refusal));
    EXPECT_EQ(refusal.code, "config_unreadable");
    refusal = {};
    EXPECT_FALSE(test::kept(service_.remove("shop"), refusal));
    EXPECT_EQ(refusal.code, "config_unreadable");
    // None of the calls may replace a file they couldn't read, since the user's text would be lost
    // with it.
    EXPECT_EQ(test::read_text(file), "{not json");
}

TEST_F(ProjectRegistryTest, RenameMovesTheFolderAndReportsTheOldValues)
{
    base::Refusal refusal;
    const auto shop = folder("shop");
    ASSERT_TRUE(test::kept(service_.add(shop, "shop"), refusal));
    // check_rename changes nothing, whether it agrees or refuses: the saved name is still shop
    // after all three calls.
    EXPECT_TRUE(test::kept(service_.check_rename("shop", "store"), refusal));
    EXPECT_FALSE(test::kept(service_.check_rename("shop", "Bad Name"), refusal));
    EXPECT_EQ(refusal.code, "bad_params");
    EXPECT_FALSE(test::kept(service_.check_rename("blog", "store"), refusal));
    EXPECT_EQ(refusal.code, "unknown_project");
    EXPECT_EQ(saved().projects[0].name, "shop");

    // true moves the folder along with the name. The database keeps the name shop, so its old and
    // new names are equal here.
    const auto renamed = test::kept(service_.rename("shop", "store", true), refusal);
    ASSERT_TRUE(renamed) << refusal.message;
    EXPECT_EQ(renamed->status.name, "store");
    EXPECT_EQ(renamed->status.path, temp_ / "sites/store");
    EXPECT_EQ(renamed->old_name, "shop");
    EXPECT_EQ(renamed->old_path, shop);
    EXPECT_EQ(renamed->old_database_name, "shop");
    EXPECT_EQ(renamed->status.database_name, "shop");
    EXPECT_TRUE(std::filesystem::is_directory(temp_ / "sites/store"));
    EXPECT_EQ(saved().projects[0].path, temp_ / "sites/store");

    // false changes just the name: the project is called shop again while its folder stays at
    // sites/store.
    const auto kept = test::kept(service_.rename("store", "shop", false), refusal);
    ASSERT_TRUE(kept) << refusal.message;
    EXPECT_EQ(kept->status.path, kept->old_path);
}

TEST_F(ProjectRegistryTest, UseWritesOneMemberOfTheProjectFile)
{
    base::Refusal refusal;
    const auto shop = folder("shop");
    temp_.write("sites/shop/zephrakon.json", "{\n  \"node\": \"20\",\n  \"php\": \"8.1\"\n}\n");
    ASSERT_TRUE(test::kept(service_.add(shop, "shop"), refusal));
    const auto entry = test::kept(service_.project_use("shop", "php", std::string("8.2")), refusal);
    ASSERT_TRUE(entry) << refusal.message;
    EXPECT_EQ(entry->name, "shop");
    // The edit keeps the other member, the order and the layout: 8.1 has become 8.2 and nothing
    // else differs.
    EXPECT_EQ(test::read_text(shop / "zephrakon.json"), "{\n  \"node\": \"20\",\n  \"php\": \"8.2\"\n}\n");

    EXPECT_FALSE(test::kept(service_.project_use("shop", "mariadb", std::string("11.4")), refusal));
    EXPECT_EQ(refusal.code, "bad_params");
    EXPECT_EQ(refusal.message, "the key is php, node, python, database or web");
    EXPECT_FALSE(test::kept(service_.project_use("blog", "php", std::string("8.2")), refusal));
    EXPECT_EQ(refusal.code, "unknown_project");
    // The key is a known one this time, so the refusal is about the value and has the code
    // config_refused, not bad_params.
    EXPECT_FALSE(test::kept(service_.project_use("shop", "php", std::string("eight")), refusal));
    EXPECT_EQ(refusal.code, "config_refused");
}

TEST_F(ProjectRegistryTest, UseRefusesAnEditThatCouldNotBeReadBack)
{
    // With the last 0 added below, 12001 elements take about 24,000 bytes. On lines of their own,
    // with four blanks of indent, a comma and a newline, they would take 7 bytes each, about
    // 84,000 in all and past the limit of 65,536.
    std::string zeros;
    for (int index = 0; index < 12000; ++index)
        zeros += "0,";
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } rows[] = {
        // 24 KB written compactly; indented, each element takes a line of its own.
        {"grows past 64 KB", R"({"php":"8.3","notes":[)" + zeros + "0]}",
         "zephrakon.json would be larger than 64 KB after this change, so it stays as it was"},
        {"nested 150 deep", R"({"php":"8.3","notes":)" + std::string(150, '[') + std::string(150, ']') + "}",
         "zephrakon.json isn't valid JSON; fix it first (zeph check shows what's wrong)"},
    };
    const auto shop = folder("shop");
    base::Refusal refusal;
    ASSERT_TRUE(test::kept(service_.add(shop, "shop"), refusal)) << refusal.message;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        temp_.write("sites/shop/zephrakon.json", row.text);
        // The new version is a valid one in both rows; it's the rest of the file that rules the
        // edit out, so the text must stay exactly as written.
        EXPECT_FALSE(test::kept(service_.project_use("shop", "php", std::string("8.4")), refusal));
        EXPECT_EQ(refusal.code, "config_refused");
        EXPECT_EQ(refusal.message, row.message);
        EXPECT_EQ(test::read_text(shop / "zephrakon.json"), row.text);
    }
}

}  // namespace
}  // namespace zephrakon::service
