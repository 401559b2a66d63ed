/*
 * Covers three things: editing a PATH list as text, adding a folder to the user's login files and
 * taking it out again, and finding a program along a list of folders. The login file tests depend
 * on HOME, which the fixture points at a temporary folder. Adding and removing must both be
 * repeatable, so the tests call them twice and compare the files' full text.
 */
#include "cli/user_path.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

TEST(PathList, EntriesKeysAndEdits)
{
    // Splitting drops empty pieces but keeps a trailing slash as written. The key used for
    // comparing strips trailing slashes, except from the root, which would otherwise become empty.
    EXPECT_EQ(split_path_list("::/a::/b/:"), (std::vector<std::string>{"/a", "/b/"}));
    EXPECT_EQ(path_entry_key("/a//"), "/a");
    EXPECT_EQ(path_entry_key("/"), "/");
    struct Row {
        const char* name;
        const char* text;
        const char* with;
        const char* without;
    };
    // A list that already holds the folder comes back untouched, even with two matches as in the
    // last row. Otherwise the folder goes first and empty pieces vanish: "/a::/b:" becomes
    // "/s:/a:/b". Removal compares keys, so "/s:/a:/s//" loses both matches and leaves "/a".
    const Row rows[] = {
        {"empty", "", "/s", ""},
        {"already there with a slash", "/usr/bin:/s/", "/usr/bin:/s/", "/usr/bin"},
        {"empty pieces dropped", "/a::/b:", "/s:/a:/b", "/a:/b"},
        {"case counts", "/S:/a", "/s:/S:/a", "/S:/a"},
        {"every match goes", "/s:/a:/s//", "/s:/a:/s//", "/a"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(path_with_folder(row.text, "/s"), row.with);
        EXPECT_EQ(path_without_folder(row.text, "/s"), row.without);
    }
}

class UserPath : public ::testing::Test {
protected:
    UserPath() { environment_.set("HOME", home_.path().string()); }

    fs::path shims() const { return home_ / "data/shims"; }

    test::TempFolder home_;
    test::EnvironmentGuard environment_;
    std::string error_;
};

TEST_F(UserPath, AddingWritesTheLoginFilesOnceAndRemovingRestoresThem)
{
    // Without a line feed added first, the block's opening mark would end up on the same line as
    // the export.
    home_.write(".profile", "# mine\nexport EDITOR=vi");  // no final line feed
    home_.write(".bash_profile", ". ~/.profile\n");
    EXPECT_FALSE(is_on_user_path(shims()));
    EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::changed) << error_;
    EXPECT_TRUE(is_on_user_path(shims()));
    std::string profile = test::read_text(home_ / ".profile");
    EXPECT_TRUE(profile.starts_with("# mine\nexport EDITOR=vi\n# >>> zephrakon shims >>>\n"));
    EXPECT_NE(profile.find("PATH='" + shims().string() + "':\"$PATH\""), std::string::npos);
    // A bash login shell reads .bash_profile in place of .profile when both exist, so an existing
    // one gets the block too. A .zprofile that wasn't there isn't created.
    EXPECT_NE(test::read_text(home_ / ".bash_profile").find("# >>> zephrakon shims >>>"), std::string::npos);
    EXPECT_FALSE(fs::exists(home_ / ".zprofile"));
    // This file is read by systemd, not by a shell, and ${PATH} there stands for the value so far.
    EXPECT_EQ(test::read_text(home_ / ".config/environment.d/60-zephrakon.conf"),
              "# Zephrakon's shims come first on the Path; \"zeph shims remove\" takes this file away.\n"
              "PATH=" +
                  shims().string() + ":${PATH}\n");

    EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::unchanged);
    EXPECT_EQ(test::read_text(home_ / ".profile"), profile);

    EXPECT_EQ(test::kept(remove_from_user_path(shims()), error_), PathEditResult::changed) << error_;
    // The line feed added before the block stays after the removal; everything else is as it was.
    EXPECT_EQ(test::read_text(home_ / ".profile"), "# mine\nexport EDITOR=vi\n");
    EXPECT_EQ(test::read_text(home_ / ".bash_profile"), ". ~/.profile\n");
    EXPECT_FALSE(fs::exists(home_ / ".config/environment.d/60-zephrakon.conf"));
    EXPECT_EQ(test::kept(remove_from_user_path(shims()), error_), PathEditResult::unchanged);
}

TEST_F(UserPath, TheBlockRunsInAShellAndALinkedProfileStaysALink)
{
    home_.write("dotfiles/profile", "");
    // The edit has to go through the link. Replacing .profile by a new file would cut it off from
    // the one in dotfiles, which would then lack the block.
    fs::create_symlink(home_ / "dotfiles/profile", home_ / ".profile");
    ASSERT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::changed) << error_;
    EXPECT_TRUE(fs::is_symlink(home_ / ".profile"));
    EXPECT_NE(test::read_text(home_ / "dotfiles/profile").find("zephrakon shims"), std::string::npos);

    // The profile is read twice in one shell, so a block that adds the folder without looking
    // would show it twice.
    std::string command = "PATH=/usr/bin:/bin; . '" + (home_ / ".profile").string() + "'; . '" +
        (home_ / ".profile").string() + "'; echo \"$PATH\"";
    // The quoted EOS keeps the outer shell from expanding $PATH or touching the quotes, so the
    // inner shell gets the command text exactly as built above.
    FILE* shell = ::popen(("/bin/sh -c \"$(cat <<'EOS'\n" + command + "\nEOS\n)\"").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char line[4096] = {};
    ASSERT_NE(std::fgets(line, sizeof line, shell), nullptr);
    ::pclose(shell);
    EXPECT_EQ(std::string(line), shims().string() + ":/usr/bin:/bin\n");  // once, however often it runs
}

TEST_F(UserPath, WithoutAHomeThePathCantBeRead)
{
    // Without HOME there are no login files to find. The edit is refused with a text, while the
    // plain question just answers false.
    environment_.unset("HOME");
    EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), std::nullopt);
    EXPECT_EQ(error_, "can't read the user's Path");
    EXPECT_FALSE(is_on_user_path(shims()));
}

TEST(FindOnPath, FirstExecutableFileAlongTheFolders)
{
    test::TempFolder bin;
    bin.write("a/php", "not executable");
    bin.write("b/php", "#!/bin/sh\n");
    fs::permissions(bin / "b/php", fs::perms::owner_all);
    fs::create_directories(bin / "c/php");
    // The two wrong candidates come first: a/php lacks the execute permission and c/php is a
    // folder. Both have to be passed over to reach b/php.
    std::string search = (bin / "a").string() + ":" + (bin / "c").string() + ":" + (bin / "b").string();
    EXPECT_EQ(find_on_path("php", search), bin / "b/php");
    EXPECT_EQ(find_on_path("node", search), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::cli
