/*
 * Checks how tick bits become choices, which texts the choices show, and which paths below the
 * data folder count as program data. The listing and the path check keep to the same categories:
 * runtimes and caches, and MariaDB folders with a version in their name.
 */
#include "window/uninstall/uninstall_data.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::window {
namespace {

TEST(UninstallData, ChoicesTheirTicksAndTexts)
{
    // 1 is runtimes and caches, 2 databases and 4 the projects folder; 8 belongs to no choice and
    // changes none of them.
    const auto ticks = UninstallTicks::from_bits(1 | 4 | 8);
    EXPECT_TRUE(ticks.runtimes_and_caches);
    EXPECT_FALSE(ticks.databases);
    EXPECT_TRUE(ticks.projects_folder);
    // A size not known yet shows as …, and an empty projects folder leaves its choice out, so two
    // items come back instead of three.
    auto items = uninstall_choice_items(UiLanguage::english, "", std::nullopt, "3 MB", {true, false, false});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].detail, "PHP, MariaDB, Node.js, Python and the web servers · …. They can be downloaded again.");
    EXPECT_EQ(items[1].detail, "Every project's database · 3 MB. This can't be undone.");
    EXPECT_TRUE(items[0].checked);
    items = uninstall_choice_items(UiLanguage::english, "/home/u/Sites", "1 GB", "3 MB", {true, false, false});
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].bit, 4u);
    EXPECT_EQ(items[2].label, "The projects folder");
}

TEST(UninstallData, ItemsOfTheCategoriesAndNothingElse)
{
    test::TempFolder temp;
    const auto data = temp / "data-folder";
    temp.write("data-folder/runtimes/php/x", "x");
    temp.write("data-folder/state/manifest.json", "{}");
    temp.write("data-folder/state/config-kept", "{}");
    temp.write("data-folder/data/mariadb-11.4/ibdata1", "x");
    temp.write("data-folder/data/mariadb-/x", "x");
    temp.write("data-folder/data/other/x", "x");
    // state goes in by single files: manifest.json is listed, config-kept isn't. In the next check
    // mariadb- is left out because no version follows the dash.
    EXPECT_EQ(uninstall_data_paths(data, true, false),
              (std::vector<std::filesystem::path>{data / "runtimes", data / "state/manifest.json"}));
    EXPECT_EQ(uninstall_data_paths(data, false, true),
              (std::vector<std::filesystem::path>{data / "data/mariadb-11.4"}));

    // A link in place of data leads elsewhere: nothing behind it is listed.
    temp.write("elsewhere/mariadb-10.11/x", "x");
    std::filesystem::rename(data / "data", temp / "moved");
    std::filesystem::create_directory_symlink(temp / "elsewhere", data / "data");
    EXPECT_TRUE(uninstall_data_paths(data, false, true).empty());

    // The path is resolved before it is compared: state/../runtimes is the same as runtimes.
    EXPECT_TRUE(is_program_data_path(data, data / "state/../runtimes"));
    EXPECT_TRUE(is_program_data_path(data, data / "data/mariadb-10.6"));
    EXPECT_FALSE(is_program_data_path(data, data / "data/mariadb-"));
    EXPECT_FALSE(is_program_data_path(data, data / "projects"));
    EXPECT_FALSE(is_program_data_path(data, data / "state/config.json"));
}

}  // namespace
}  // namespace zephrakon::window
