/*
 * Writes small project folders to a temporary place and checks what load_project_folder makes of
 * them: settings, or one error worded so that it makes sense on its own. The outcome depends on
 * the zephrakon.json in the folder and on whether the root it names stays inside; a folder without
 * that file gets the defaults.
 */
#include "service/projects/project_loader.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::service {
using namespace core;

namespace {

Project project_at(const std::filesystem::path& folder)
{
    Project project;
    project.name = "shop";
    project.path = folder;
    return project;
}

// A refused folder must have no settings and exactly one error. With another count this returns
// the count as text, so the caller's comparison fails with a useful message and errors[0] isn't
// read from an empty list.
std::string only_error(const ConfigResult& result)
{
    EXPECT_FALSE(result.settings);
    if (result.errors.size() != 1)
        return "errors: " + std::to_string(result.errors.size());
    EXPECT_EQ(result.errors[0].key, "");
    return result.errors[0].message;
}

TEST(LoadProjectFolder, WordsEveryProblemToStandAlone)
{
    test::TempFolder temp;
    EXPECT_EQ(only_error(load_project_folder(project_at(temp / "gone"))),
              "the folder " + (temp / "gone").string() + " is missing");

    // A folder takes the place of the file.
    std::filesystem::create_directories(temp / "folder/zephrakon.json");
    EXPECT_EQ(only_error(load_project_folder(project_at(temp / "folder"))), "zephrakon.json isn't a plain file");

    // 2 + 65535 = 65537 bytes, one over the limit of 65536; the next file has 2 + 65534 and just
    // fits.
    temp.write("large/zephrakon.json", "{}" + std::string(65535, ' '));
    EXPECT_EQ(only_error(load_project_folder(project_at(temp / "large"))),
              "zephrakon.json can't be read (or is larger than 64 KB)");
    temp.write("exact/zephrakon.json", "{}" + std::string(65534, ' '));
    EXPECT_TRUE(load_project_folder(project_at(temp / "exact")).settings);

    temp.write("bad/zephrakon.json", R"({"php": true})");
    EXPECT_EQ(only_error(load_project_folder(project_at(temp / "bad"))),
              "zephrakon.json: php can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true");

    // An unknown key costs a warning: the settings still load.
    temp.write("unknown/zephrakon.json", R"({"colour": "red"})");
    const auto unknown = load_project_folder(project_at(temp / "unknown"));
    EXPECT_TRUE(unknown.settings);
    ASSERT_EQ(unknown.warnings.size(), 1u);
    EXPECT_EQ(unknown.warnings[0].key, "colour");

    std::filesystem::create_directories(temp / "plain");
    const auto plain = load_project_folder(project_at(temp / "plain"));
    ASSERT_TRUE(plain.settings);
    EXPECT_EQ(plain.settings->root, ".");
    EXPECT_TRUE(plain.errors.empty());
}

TEST(LoadProjectFolder, ARootThroughALinkMustStayInside)
{
    test::TempFolder temp;
    std::filesystem::create_directories(temp / "outside");
    temp.write("linked/zephrakon.json", R"({"root": "public"})");
    std::filesystem::create_directory_symlink(temp / "outside", temp / "linked/public");
    EXPECT_EQ(only_error(load_project_folder(project_at(temp / "linked"))),
              "zephrakon.json: root leads outside the project folder (through a link)");

    // public/web doesn't exist yet, which is no error, as there is no link that leads outside.
    temp.write("later/zephrakon.json", R"({"root": "public/web"})");
    EXPECT_TRUE(load_project_folder(project_at(temp / "later")).settings);
}

}  // namespace
}  // namespace zephrakon::service
