/*
 * Checks which project folders may be renamed, and what the rename does to the disk and to the
 * saved settings. The fixture gives each test a temporary home, data and sites folder, and its
 * settings list the projects that the check compares a candidate with. check_rename_folder answers
 * with a refusal or with nothing. move_project_folder moves the folder first and then calls the
 * commit callback it was given, so a failing commit has to be followed by a move back. The tests
 * look at the returned path or refusal, and at the folders on disk afterwards.
 */
#include "service/projects/rename_folder.h"

#include <gtest/gtest.h>

#include "core/protocol/registry_codes.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

class RenameFolderTest : public ::testing::Test {
protected:
    RenameFolderTest()
    {
        // The data and home folders exist from the start, while sites_ comes into being when a
        // test makes something below it.
        std::filesystem::create_directories(data_);
        std::filesystem::create_directories(home_);
        // The refusals for home, Documents and .config are worked out from HOME, so it has to
        // point into the temporary folder for the expected messages to match.
        environment_.set("HOME", home_.string());
        // A value inherited from the shell could put the config, data or cache folder somewhere
        // other than below HOME, and the row for ~/.config would then fail.
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            environment_.unset(variable);
    }

    // Makes the folder on disk and lists a project for it. The reference is to the element inside
    // settings_.projects, so use it before the next add or pop_back, which may invalidate it.
    Project& add(const std::string& name, const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(folder);
        Project project;
        project.name = name;
        project.path = folder;
        settings_.projects.push_back(project);
        return settings_.projects.back();
    }

    // Returns the refusal's message, or "" when the rename is allowed. The code is checked here
    // for all refusals, so callers compare the message alone.
    [[nodiscard]] std::string refused(const Project& project)
    {
        const auto refusal = check_rename_folder(settings_, project, data_);
        if (!refusal)
            return "";
        EXPECT_EQ(refusal->code, "bad_folder");
        return refusal->message;
    }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    // These initialisers use temp_, so temp_ has to stay declared above them.
    std::filesystem::path data_ = temp_ / "data";
    std::filesystem::path home_ = temp_ / "home";
    std::filesystem::path sites_ = temp_ / "sites";
    AppConfig settings_;
};

TEST_F(RenameFolderTest, RefusesFoldersThatMustStay)
{
    std::filesystem::create_directories(sites_ / "real");
    std::filesystem::create_symlink(sites_ / "real", sites_ / "linked");
    const std::string home = home_.string();
    const std::string sites = sites_.string();
    // An empty message marks a folder that may be renamed.
    const struct {
        const char* name;
        std::filesystem::path folder;
        std::string message;
    } rows[] = {
        {"a link", sites_ / "linked",
         sites + "/linked is reached through a link (it's really " + sites + "/real), so Zephrakon doesn't rename it"},
        {"the home folder", home_, home + " is one of your own folders, so Zephrakon doesn't rename it"},
        {"the documents folder", home_ / "Documents",
         home + "/Documents is one of your own folders, so Zephrakon doesn't rename it"},
        {"inside ~/.config", home_ / ".config/app",
         home + "/.config/app is inside " + home + "/.config, so Zephrakon doesn't rename it"},
        {"inside the data folder", data_ / "web",
         data_.string() + "/web is inside " + data_.string() + ", so Zephrakon doesn't rename it"},
        {"a trash folder", sites_ / ".Trash-1000/files/old",
         sites + "/.Trash-1000/files/old is in a Trash folder, so Zephrakon doesn't rename it"},
        {"holds a project", sites_ / "outer",
         sites + "/outer holds inner's folder too, so Zephrakon doesn't rename it"},
        {"inside a project", sites_ / "outer/inner/deeper",
         sites + "/outer/inner/deeper is inside inner's folder, so Zephrakon doesn't rename it"},
        {"an ordinary folder", sites_ / "shop", ""},
    };
    // Has to be listed before the loop: outer then holds a project and outer/inner/deeper lies
    // inside one. It also makes the two upper folders on disk.
    add("inner", sites_ / "outer/inner");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(refused(add("candidate", row.folder)), row.message);
        // Each row must see just inner and its own candidate. A candidate left at sites/outer, for
        // instance, would be a second project around outer/inner/deeper in the next row.
        settings_.projects.pop_back();
    }

    // Built by hand because add would create the folder, and the point here is a project whose
    // folder is missing.
    Project gone;
    gone.name = "gone";
    gone.path = sites_ / "gone";
    EXPECT_EQ(refused(gone), "there's no folder " + sites + "/gone any more");
    // mine/projects is never created, add makes only mine. The refusal therefore comes from
    // comparing the configured path, not from looking at the disk.
    settings_.projects_dir = sites_ / "mine/projects";
    EXPECT_EQ(refused(add("candidate", sites_ / "mine")),
              sites + "/mine holds " + sites + "/mine/projects, so Zephrakon doesn't rename it");
}

TEST_F(RenameFolderTest, AFolderThatHoldsTheHomeFolderIsRefused)
{
    // HOME now lies below sites_ and doesn't exist on disk, so the refusal rests on the paths. The
    // data folder is a sibling of sites_ and plays no part.
    environment_.set("HOME", (sites_ / "user").string());
    EXPECT_EQ(refused(add("candidate", sites_)),
              sites_.string() + " holds " + (sites_ / "user").string() + ", so Zephrakon doesn't rename it");
}

TEST_F(RenameFolderTest, MovesAndCommits)
{
    // Shop and shop differ only in case, which are two separate names on a case-sensitive file
    // system; the last check, that Shop is gone, relies on that.
    const Project& project = add("shop", sites_ / "Shop");
    std::filesystem::path committed;
    // Records the path it is handed, to show that the commit is given the new folder, not the old
    // one.
    const RenameCommit commit = [&](const std::filesystem::path& folder) {
        committed = folder;
        return base::succeeded();
    };
    base::Refusal refusal;
    const auto moved = test::kept(move_project_folder(settings_, project, "shop", data_, commit), refusal);
    ASSERT_TRUE(moved) << refusal.message;
    EXPECT_EQ(*moved, sites_ / "shop");
    EXPECT_EQ(committed, sites_ / "shop");
    EXPECT_TRUE(std::filesystem::is_directory(sites_ / "shop"));
    EXPECT_FALSE(std::filesystem::exists(sites_ / "Shop"));
}

TEST_F(RenameFolderTest, AFolderThatBearsTheNameStaysWhereItIs)
{
    // The project is called old but its folder is already shop, so there is nothing to move. The
    // commit must still run, exactly once.
    const Project& project = add("old", sites_ / "shop");
    int commits = 0;
    base::Refusal refusal;
    const auto kept = test::kept(move_project_folder(settings_, project, "shop", data_,
                                                     [&](const std::filesystem::path&) -> base::Result<void> {
                                                         // A second call would turn the result into a
                                                         // failure, so it shows up in the returned value as
                                                         // well as in the counter.
                                                         if (++commits == 1)
                                                             return base::succeeded();
                                                         return base::failed("a second commit");
                                                     }),
                                 refusal);
    EXPECT_EQ(kept, sites_ / "shop");
    EXPECT_EQ(commits, 1);
}

TEST_F(RenameFolderTest, NeverMovesOverAnything)
{
    std::filesystem::create_directories(sites_ / "blog");
    temp_.write("sites/file", "x");
    // The link's target doesn't exist, so std::filesystem::exists, which follows links, would say
    // false for it. The name is taken all the same.
    std::filesystem::create_symlink(sites_ / "nowhere", sites_ / "dangling");
    // Blog next to blog: a name that differs from the project's own folder only in case still
    // counts as taken by another folder.
    const Project& project = add("shop", sites_ / "Blog");
    for (const char* taken : {"blog", "file", "dangling"}) {
        SCOPED_TRACE(taken);
        base::Refusal refusal;
        // The commit would succeed, so the refusal has to come from the move itself.
        EXPECT_FALSE(test::kept(move_project_folder(settings_, project, taken, data_,
                                                    [](const std::filesystem::path&) { return base::succeeded(); }),
                                refusal));
        EXPECT_EQ(refusal.code, "folder_exists");
        EXPECT_EQ(refusal.message, "there's already a folder " + (sites_ / taken).string());
        EXPECT_TRUE(std::filesystem::is_directory(sites_ / "Blog"));
    }
}

TEST_F(RenameFolderTest, AFailedSaveMovesTheFolderBack)
{
    const Project& project = add("shop", sites_ / "shop");
    // Fails after the folder has moved to store, which forces the move back to shop. The refusal
    // that reaches the caller is the commit's own.
    const RenameCommit failing = [](const std::filesystem::path&) -> base::Result<void> {
        return base::refused("config_unwritable", "Zephrakon couldn't save its settings: no room");
    };
    base::Refusal refusal;
    EXPECT_FALSE(test::kept(move_project_folder(settings_, project, "store", data_, failing), refusal));
    EXPECT_EQ(refusal.code, "config_unwritable");
    EXPECT_EQ(refusal.message, "Zephrakon couldn't save its settings: no room");
    EXPECT_TRUE(std::filesystem::is_directory(sites_ / "shop"));
    EXPECT_FALSE(std::filesystem::exists(sites_ / "store"));

    // Something took the old name meanwhile: the folder stays under the new one, and the message says so.
    const RenameCommit taken = [&](const std::filesystem::path&) -> base::Result<void> {
        // At this moment the project's folder is already called store, so shop is free to be made.
        // With new inside, it isn't an empty folder either.
        std::filesystem::create_directories(sites_ / "shop/new");
        return base::refused("config_unwritable", "Zephrakon couldn't save its settings: no room");
    };
    // The first half put the folder back at shop, and project still holds that path, so the same
    // project can be used again.
    EXPECT_FALSE(test::kept(move_project_folder(settings_, project, "store", data_, taken), refusal));
    EXPECT_EQ(refusal.message,
              "Zephrakon couldn't save its settings: no room. The folder couldn't be renamed back "
              "(renameat2: File exists): it's now " +
                  (sites_ / "store").string());
    EXPECT_TRUE(std::filesystem::is_directory(sites_ / "store"));
}

}  // namespace
}  // namespace zephrakon::service
