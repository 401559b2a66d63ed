/*
 * Checks how the folder for projects is chosen, stored and described. A choice is kept in the
 * settings when it differs from the default below HOME, and a folder that can't serve is refused
 * with a code and a message. The chosen folder and Zephrakon's data folder must not hold each
 * other in either direction, even through a link.
 */
#include "service/projects/projects_folder.h"

#include <gtest/gtest.h>

#include "core/settings/config_file.h"
#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

class ProjectsFolderTest : public ::testing::Test {
protected:
    ProjectsFolderTest()
    {
        std::filesystem::create_directories(temp_ / "data");
        std::filesystem::create_directories(temp_ / "home/Zephrakon/projects");
        environment_.set("HOME", (temp_ / "home").string());
    }

    // refusal_ is emptied first, so after an accepted choice its code and message are empty
    // strings, which the table of refusals checks for its last row.
    [[nodiscard]] std::optional<ProjectsFolderChoice> choose(const std::optional<std::filesystem::path>& folder)
    {
        refusal_ = {};
        return test::kept(service_.choose(folder), refusal_);
    }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    ConfigStore config_{temp_ / "data"};
    ProjectsFolder service_{config_};
    base::Refusal refusal_;
};

TEST_F(ProjectsFolderTest, DescribesTheDefaultWithoutAChoice)
{
    const std::filesystem::path default_folder = temp_ / "home/Zephrakon/projects";
    const auto choice = test::kept(service_.choice(), refusal_);
    ASSERT_TRUE(choice) << refusal_.message;
    EXPECT_EQ(choice->in_use, default_folder);
    EXPECT_EQ(choice->default_folder, default_folder);
    EXPECT_FALSE(choice->custom);
    environment_.unset("HOME");
    // Asked of an empty AppConfig directly: with neither a choice nor HOME both folders stay
    // empty, and that isn't an error.
    const ProjectsFolderChoice homeless = projects_folder_choice(AppConfig{});
    EXPECT_FALSE(homeless.in_use);
    EXPECT_FALSE(homeless.default_folder);
    EXPECT_FALSE(homeless.custom);
}

TEST_F(ProjectsFolderTest, StoresAChosenFolderAndDropsTheDefault)
{
    std::filesystem::create_directories(temp_ / "work");
    // Of this path just work exists; the rest may be missing, and choosing it must not create it.
    const auto chosen = choose(temp_ / "work/new/projects");
    ASSERT_TRUE(chosen) << refusal_.message;
    EXPECT_EQ(chosen->in_use, temp_ / "work/new/projects");
    EXPECT_TRUE(chosen->custom);
    EXPECT_FALSE(std::filesystem::exists(temp_ / "work/new"));

    // The default written another way is no choice; another letter case is another folder.
    ASSERT_TRUE(choose(temp_ / "home/Zephrakon/./projects/"));
    // Read from the settings file, where the earlier choice has to be gone and no copy of the
    // default put in its place.
    EXPECT_FALSE(load_config(config_path(temp_ / "data"))->projects_dir);
    // This counts on a file system that tells letter cases apart, where Projects is a second
    // folder beside projects.
    std::filesystem::create_directories(temp_ / "home/Zephrakon/Projects");
    const auto other_case = choose(temp_ / "home/Zephrakon/Projects");
    ASSERT_TRUE(other_case) << refusal_.message;
    EXPECT_TRUE(other_case->custom);
    // No folder means going back to the default.
    const auto reset = choose(std::nullopt);
    ASSERT_TRUE(reset);
    EXPECT_FALSE(reset->custom);
}

TEST_F(ProjectsFolderTest, RefusesFoldersThatCantHoldProjects)
{
    // A path that goes through this file can't become a folder, and the refusal names the file,
    // not the full path asked for.
    temp_.write("notes.txt", "x");
    // Its path begins with the same letters as the data folder's, so a plain text prefix would
    // refuse it; the paths have to be compared folder by folder.
    std::filesystem::create_directories(temp_ / "data-beside");
    std::filesystem::create_directory_symlink(temp_ / "data", temp_ / "data-link");
    const std::string clash = "the projects folder can't be Zephrakon's data folder (" + (temp_ / "data").string() +
        "), a folder that holds it or a folder inside it";
    // An empty code marks a folder that is accepted.
    const struct {
        const char* name;
        std::filesystem::path folder;
        const char* code;
        std::string message;
    } rows[] = {
        {"relative", "projects", "bad_params", "the projects folder must be a full path"},
        {"network form", "//server/share", "bad_folder",
         "//server/share is on a network share; Zephrakon projects must be on a local drive"},
        {"through a file", temp_ / "notes.txt/projects", "bad_folder",
         (temp_ / "notes.txt").string() + " is a file, not a folder"},
        {"the data folder", temp_ / "data", "bad_folder", clash},
        {"inside the data folder", temp_ / "data/projects", "bad_folder", clash},
        {"holding the data folder", temp_.path(), "bad_folder", clash},
        {"a link to the data folder", temp_ / "data-link", "bad_folder", clash},
        {"beside the data folder", temp_ / "data-beside", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto result = choose(row.folder);
        EXPECT_EQ(result.has_value(), std::string(row.code).empty());
        EXPECT_EQ(refusal_.code, row.code);
        EXPECT_EQ(refusal_.message, row.message);
    }
}

}  // namespace
}  // namespace zephrakon::service
