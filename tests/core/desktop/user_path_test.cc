/*
 * Covers putting a folder on the user's Path and taking it off again, from editing a
 * colon-separated list up to the login files in a home folder. The fixture points HOME at a
 * temporary folder, so the edits land there. Adding writes a marked block into the profile files
 * and a file for environment.d; removing finds the block again by its marker lines. Much of the
 * care goes to the user's own text: damaged blocks are refused with the line numbers, and links
 * and file modes survive a rewrite.
 */
#include "core/desktop/user_path.h"

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

namespace fs = std::filesystem;

TEST(PathList, EntriesKeysAndEdits)
{
    // Empty pieces are dropped, but an entry keeps its spelling: "/b/" still has its slash.
    // Comparisons go by path_entry_key(), which strips trailing slashes and leaves the root as it
    // is.
    EXPECT_EQ(split_path_list("::/a::/b/:"), (std::vector<std::string>{"/a", "/b/"}));
    EXPECT_EQ(path_entry_key("/a//"), "/a");
    EXPECT_EQ(path_entry_key("/"), "/");
    struct Row {
        const char* name;
        const char* text;
        const char* with;
        const char* without;
    };
    // A folder that is already listed leaves the text exactly as it was, even if it isn't first or
    // is listed twice. Otherwise it goes to the front and empty pieces disappear: "/a::/b:"
    // becomes "/s:/a:/b".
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

// Gives each test an empty home folder of its own, with HOME set before the test body runs.
class UserPath : public ::testing::Test {
protected:
    UserPath() { environment_.set("HOME", home_.path().string()); }

    fs::path shims() const { return home_ / "data/shims"; }

    test::TempFolder home_;
    // Declared after home_, so it is destroyed before the folder that HOME names.
    test::EnvironmentGuard environment_;
    std::string error_;
};

TEST_F(UserPath, AddingWritesTheLoginFilesOnceAndRemovingRestoresThem)
{
    home_.write(".profile", "# mine\nexport EDITOR=vi");  // no final line feed
    home_.write(".bash_profile", ". ~/.profile\n");
    EXPECT_FALSE(is_on_user_path(shims()));
    EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::changed) << error_;
    EXPECT_TRUE(is_on_user_path(shims()));
    std::string profile = test::read_text(home_ / ".profile");
    // The block needs a line of its own, so the line feed missing from the user's last line is
    // added first.
    EXPECT_TRUE(profile.starts_with("# mine\nexport EDITOR=vi\n# >>> zephrakon shims >>>\n"));
    // The folder is in single quotes, so the shell takes it literally, while $PATH stays in double
    // quotes to be expanded.
    EXPECT_NE(profile.find("PATH='" + shims().string() + "':\"$PATH\""), std::string::npos);
    EXPECT_NE(test::read_text(home_ / ".bash_profile").find("# >>> zephrakon shims >>>"), std::string::npos);
    // A login file that didn't exist isn't created when .profile and .bash_profile are there to
    // carry the block.
    EXPECT_FALSE(fs::exists(home_ / ".zprofile"));
    EXPECT_EQ(test::read_text(home_ / ".config/environment.d/60-zephrakon.conf"),
              "# Zephrakon's shims come first on the Path; \"zeph shims remove\" takes this file away.\n"
              "PATH=" +
                  shims().string() + ":${PATH}\n");

    // A second add finds its own block and must leave the file the same to the byte.
    EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::unchanged);
    EXPECT_EQ(test::read_text(home_ / ".profile"), profile);

    EXPECT_EQ(test::kept(remove_from_user_path(shims()), error_), PathEditResult::changed) << error_;
    // The line feed added before the block stays behind, so the file ends with one it didn't have
    // at first.
    EXPECT_EQ(test::read_text(home_ / ".profile"), "# mine\nexport EDITOR=vi\n");
    EXPECT_EQ(test::read_text(home_ / ".bash_profile"), ". ~/.profile\n");
    EXPECT_FALSE(fs::exists(home_ / ".config/environment.d/60-zephrakon.conf"));
    EXPECT_EQ(test::kept(remove_from_user_path(shims()), error_), PathEditResult::unchanged);
}

TEST_F(UserPath, TheBlockRunsInAShellAndALinkedProfileStaysALink)
{
    home_.write("dotfiles/profile", "");
    fs::create_symlink(home_ / "dotfiles/profile", home_ / ".profile");
    ASSERT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::changed) << error_;
    // The text has to go into the link's target; putting a new file in place of .profile would cut
    // it off from the user's dotfiles.
    EXPECT_TRUE(fs::is_symlink(home_ / ".profile"));
    EXPECT_NE(test::read_text(home_ / "dotfiles/profile").find("zephrakon shims"), std::string::npos);

    // Reads the profile twice in one shell, so a block that added its folder without looking first
    // would show it twice.
    std::string command = "PATH=/usr/bin:/bin; . '" + (home_ / ".profile").string() + "'; . '" +
        (home_ / ".profile").string() + "'; echo \"$PATH\"";
    // The quoted 'EOS' keeps the outer shell from expanding anything in the command, so $PATH is
    // expanded by the inner shell after the profile has run.
    FILE* shell = ::popen(("/bin/sh -c \"$(cat <<'EOS'\n" + command + "\nEOS\n)\"").c_str(), "r");
    ASSERT_NE(shell, nullptr);
    char line[4096] = {};
    ASSERT_NE(std::fgets(line, sizeof line, shell), nullptr);
    ::pclose(shell);
    EXPECT_EQ(std::string(line), shims().string() + ":/usr/bin:/bin\n");  // once, however often it runs
}

// The block as an install writes it for `folder`.
std::string installed_block(const fs::path& folder)
{
    test::TempFolder home;
    test::EnvironmentGuard environment;
    // The caller goes on with its own .profile, so HOME must name the fixture's folder again once
    // this function returns.
    environment.set("HOME", home.path().string());
    std::string error;
    EXPECT_EQ(test::kept(add_to_user_path(folder), error), PathEditResult::changed) << error;
    // This home had no .profile before, so the file's whole text is the block.
    return test::read_text(home / ".profile");
}

TEST_F(UserPath, OnlyWholeBlocksGoAndABrokenOneLeavesTheFileAndNamesItsLines)
{
    const std::string block = installed_block(shims());
    const std::string edited_end = [&] {
        std::string text = block;
        // Puts two spaces between the end marker and its line feed. The begin marker ends in
        // ">>>", so the search can't stop there, and the changed line no longer counts as a
        // marker.
        text.insert(text.find("<<<\n") + 3, "  ");
        return text;
    }();
    const std::string no_end = block.substr(0, block.find("# <<<"));
    // A block for another folder. Blocks are recognised by their markers and not by the folder
    // inside, so removal takes this one too.
    const std::string other_block = installed_block(home_ / "old/shims");
    const std::string refused = "can't change the user's Path: Zephrakon's block in " + (home_ / ".profile").string() +
        " lost its first or last line, so nothing was changed; remove ";
    struct Row {
        const char* name;
        std::string profile;
        std::string after_removal;  // empty: refused with `lines`
        std::string lines;
    };
    const Row rows[] = {
        {"two whole blocks keep the lines between them",
         "a=1\n" + block + "export GOPATH=~/go\n" + other_block + "b=2\n", "a=1\nexport GOPATH=~/go\nb=2\n", ""},
        {"a marker at the end without its line end", "a=1\n" + block.substr(0, block.size() - 1), "a=1\n", ""},
        {"the end marker edited, the user's lines after it",
         "a=1\n" + edited_end + "export GOPATH=~/go\nexport LATER=1\n", "", "lines 2-6"},
        {"the end marker deleted, a user line after it", no_end + "export AFTER=1\n", "", "lines 1-4"},
        {"the end marker edited, then a second install's block", edited_end + "export GOPATH=~/go\n" + block, "",
         "lines 1-5"},
        {"the begin marker deleted", "a=1\n" + block.substr(block.find('\n') + 1) + "b=2\n", "", "lines 2-5"},
        {"an end marker alone", "a=1\n# <<< zephrakon shims <<<\nb=2\n", "", "line 2"},
        {"a begin marker alone at the end", "a=1\n# >>> zephrakon shims >>>", "", "line 2"},
        {"a marker inside another line is the user's",
         "echo '# >>> zephrakon shims >>>'\n# <<< zephrakon shims <<< x\n",
         "echo '# >>> zephrakon shims >>>'\n# <<< zephrakon shims <<< x\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        home_.write(".profile", row.profile);
        // An empty `after_removal` marks a refusal, so a row that is accepted can't expect an
        // empty file.
        if (row.after_removal.empty()) {
            EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), std::nullopt);
            EXPECT_EQ(error_, refused + row.lines + " of that file by hand and try again");
            EXPECT_EQ(test::kept(remove_from_user_path(shims()), error_), std::nullopt);
            EXPECT_EQ(error_, refused + row.lines + " of that file by hand and try again");
            // Adding is refused as well as removing, and neither may have touched the file by now.
            EXPECT_EQ(test::read_text(home_ / ".profile"), row.profile);
            continue;
        }
        // Asks only that removal isn't refused. The last row holds no block to take out, so
        // `changed` can't be expected from its profile.
        EXPECT_NE(test::kept(remove_from_user_path(shims()), error_), std::nullopt) << error_;
        EXPECT_EQ(test::read_text(home_ / ".profile"), row.after_removal);
        EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::changed) << error_;
        // The new block goes at the end, after whatever the user's text has become.
        EXPECT_EQ(test::read_text(home_ / ".profile"), row.after_removal + block);
    }
}

TEST_F(UserPath, ARewrittenProfileKeepsItsMode)
{
    // 0600 keeps a profile with secrets from other users, so a rewrite with default permissions
    // would expose it. 0400 shows that a read-only profile is still edited.
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664), fs::perms(0400)}) {
        // Printed in decimal, so a failure for 0600 is traced as 384.
        SCOPED_TRACE(static_cast<int>(mode));
        home_.write(".profile", "export TOKEN=secret\n");
        fs::permissions(home_ / ".profile", mode);
        EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), PathEditResult::changed) << error_;
        EXPECT_EQ(fs::status(home_ / ".profile").permissions(), mode);
        EXPECT_EQ(test::kept(remove_from_user_path(shims()), error_), PathEditResult::changed) << error_;
        EXPECT_EQ(fs::status(home_ / ".profile").permissions(), mode);
        EXPECT_EQ(test::read_text(home_ / ".profile"), "export TOKEN=secret\n");
        // Otherwise the next round would write to a file that still has this round's mode.
        fs::remove(home_ / ".profile");
    }
}

TEST_F(UserPath, WithoutAHomeThePathCantBeRead)
{
    environment_.unset("HOME");
    EXPECT_EQ(test::kept(add_to_user_path(shims()), error_), std::nullopt);
    EXPECT_EQ(error_, "can't read the user's Path");
    // The plain query has no way to report the failure, so it answers false.
    EXPECT_FALSE(is_on_user_path(shims()));
}

// The search order is a, c, b: the first holds a file without execute permission and the second a
// folder called "php", so both are passed over.
TEST(FindOnPath, FirstExecutableFileAlongTheFolders)
{
    test::TempFolder bin;
    bin.write("a/php", "not executable");
    bin.write("b/php", "#!/bin/sh\n");
    fs::permissions(bin / "b/php", fs::perms::owner_all);
    fs::create_directories(bin / "c/php");
    std::string search = (bin / "a").string() + ":" + (bin / "c").string() + ":" + (bin / "b").string();
    EXPECT_EQ(find_on_path("php", search), bin / "b/php");
    EXPECT_EQ(find_on_path("node", search), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::core
