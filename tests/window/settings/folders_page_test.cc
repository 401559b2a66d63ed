/*
 * Opens folders through the folders page against a real temporary directory, with the file manager
 * and the folder chooser replaced by lambdas. What the page did is read from the disk, from the
 * host's notices and from the list of folders it tried to show.
 */
#include "window/settings/folders_page.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/window/settings/fake_settings_host.h"

namespace zephrakon::window {
namespace {

namespace fs = std::filesystem;

FoldersSystem folders_system(std::vector<std::string>& shown)
{
    FoldersSystem system;
    // Keeps a reference to the caller's vector, which must outlive the page. Success means the
    // folder exists at the moment of the call, so a page that makes a missing folder has to do so
    // first.
    system.show_folder = [&shown](const std::string& folder) {
        shown.push_back(folder);
        return fs::is_directory(folder);
    };
    // Answers as a chooser closed without a pick.
    system.pick_folder = [](platform::NativeWindow*, std::string_view, std::string_view) {
        return std::optional<std::string>();
    };
    return system;
}

// Any absolute projects folder the user chose is made again when it went missing; the www and
// data folders never are.
TEST(FoldersPage, OpeningAMissingProjectsFolderMakesItAgain)
{
    test::TempFolder temp;
    test::FakeSettingsHost host;
    host.page = 6;
    std::vector<std::string> shown;
    FoldersPage page(host, folders_system(shown));
    // Two levels are missing, so the parent has to be made as well.
    const auto projects = (temp.path() / "My Projects" / "web").string();
    page.open_folder(projects, true);
    EXPECT_TRUE(fs::is_directory(projects));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].first, projects + " wasn't there yet, so it was made.");
    EXPECT_FALSE(host.notices[0].second);
    const auto www = (temp.path() / "www").string();
    page.open_folder(www, false);
    EXPECT_FALSE(fs::exists(www));
    ASSERT_EQ(host.notices.size(), 2u);
    EXPECT_EQ(host.notices[1], std::make_pair("Couldn't open " + www, true));
    // The missing www folder was still handed to show_folder; its failure there is what brings the
    // error notice.
    EXPECT_EQ(shown, (std::vector<std::string>{projects, www}));
}

}  // namespace
}  // namespace zephrakon::window
