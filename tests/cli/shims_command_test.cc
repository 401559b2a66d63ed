/*
 * Calls the shims command inside the test process, with string streams in place of the terminal,
 * and checks its code, its texts and the folder it fills or deletes. The fixture points HOME and
 * the data folder into a temporary folder and supplies a small script as the shim to copy. Tests
 * change the fixture's fields or the PATH between runs to set up a case, and the runs of a test
 * build on each other's files.
 */
#include "cli/shims_command.h"

#include <sstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

class ShimsCommand : public ::testing::Test {
protected:
    ShimsCommand()
    {
        environment_.set("HOME", home_.path().string());
        environment_.set("ZEPHRAKON_DATA_DIR", (home_ / "data").string());
        environment_.set("PATH", "/usr/bin:/bin");
        // A script will do as the shim, because these tests look at the placed files and never
        // start them.
        source_ = home_.write("program/zephrakon-shim", "#!/bin/sh\nexit 0\n");
        fs::permissions(source_, fs::perms::owner_all);
    }

    // The words begin with the command's own name. The data folder and the source are read at each
    // call, so a test can reset or delete them between two runs.
    Outcome run(std::vector<std::string> words)
    {
        std::ostringstream out, err;
        int code = shims_command(words, data_folder_, source_, out, err);
        return {code, out.str(), err.str()};
    }

    fs::path shims() const { return home_ / "data/shims"; }

    test::TempFolder home_;
    // Optional, so that reset() can stand for a computer where no data folder is found. Its
    // initial value uses home_, which therefore has to be declared before it.
    std::optional<fs::path> data_folder_ = home_ / "data";
    test::EnvironmentGuard environment_;
    fs::path source_;
};

TEST_F(ShimsCommand, InstallPlacesTheShimsAndThePathOnceAndRemoveTakesBothAway)
{
    // A further word after "install" is ignored and doesn't lead to the usage text.
    Outcome first = run({"shims", "install", "ignored"});
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out,
              "Shims for php, node, npm, npx, composer, python and pip are in " + shims().string() +
                  "\nAdded to your Path. New terminals use them once you log in again.\n");
    // The word struct is needed because stat is also the name of a function, which hides the type.
    struct stat copy { };
    ASSERT_EQ(::stat((shims() / "zephrakon-shim").c_str(), &copy), 0);
    for (const char* tool : {"php", "node", "npm", "npx", "composer", "python", "pip"}) {
        struct stat file { };
        ASSERT_EQ(::stat((shims() / tool).c_str(), &file), 0) << tool;
        EXPECT_EQ(file.st_ino, copy.st_ino) << tool;  // a hard link of the copy
    }

    Outcome second = run({"shims", "install"});
    EXPECT_EQ(second.code, 0);
    EXPECT_NE(second.out.find("\nAlready on your Path. "), std::string::npos);
    int old_files = 0;
    for (const auto& entry : fs::directory_iterator(shims()))
        old_files += entry.path().filename().string().find(".old-") != std::string::npos;
    // Eight is the seven tools plus the zephrakon-shim copy they link to.
    EXPECT_EQ(old_files, 8);  // the first install's files, set aside for a shim that might still run
    EXPECT_EQ(run({"shims", "install"}).code, 0);  // the third deletes them and sets the second's aside

    // The folder "empty" is never made, so a PHP of this computer can't change the answer. The
    // shims folder isn't on this PATH either, yet the command says "on your Path", which it takes
    // from the login files.
    environment_.set("PATH", (home_ / "empty").string());
    Outcome shown = run({"shims"});
    EXPECT_EQ(shown.code, 0);
    EXPECT_TRUE(shown.out.starts_with("Shims folder: " + shims().string() + "  (on your Path)\n"));
    EXPECT_NE(shown.out.find("\n  php       -  no PHP is installed; install one with: zeph install php\n"),
              std::string::npos)
        << shown.out;

    Outcome removed = run({"shims", "remove"});
    EXPECT_EQ(removed.code, 0) << removed.err;
    EXPECT_EQ(removed.out, "The shims are removed, and taken off your Path.\n");
    EXPECT_FALSE(fs::exists(shims()));
    EXPECT_EQ(test::read_text(home_ / ".profile"), "");
    // A second removal finds nothing to take off the Path, so the text leaves that part out.
    EXPECT_EQ(run({"shims", "remove"}).out, "The shims are removed.\n");
}

TEST_F(ShimsCommand, RemoveNeverFollowsALinkOutOfTheFolder)
{
    home_.write("precious/keep.txt", "mine");
    fs::create_directories(shims());
    // The link stands inside the folder that gets deleted and leads to one outside it. A removal
    // that went through the link would take keep.txt along; only the link itself may go.
    fs::create_directory_symlink(home_ / "precious", shims() / "link");
    EXPECT_EQ(run({"shims", "remove"}).code, 0);
    EXPECT_FALSE(fs::exists(shims()));
    EXPECT_EQ(test::read_text(home_ / "precious/keep.txt"), "mine");
}

TEST_F(ShimsCommand, UsageMissingShimAndMissingDataFolder)
{
    // Action words count by letter case, so "Install" is an unknown word. Code 2 means a command
    // line that can't be taken, 1 a command that couldn't be carried out.
    EXPECT_EQ(run({"shims", "Install"}).code, 2);
    EXPECT_EQ(run({"shims", "Install"}).err, "Usage: zeph shims [install|remove]\n");

    fs::remove(source_);
    Outcome missing = run({"shims", "install"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "zephrakon-shim is missing next to this program.\n");

    // The data folder is checked before anything else: "x" would otherwise give the usage text and
    // code 2, and "install" would complain about the shim deleted above.
    data_folder_.reset();
    for (std::vector<std::string> words : {std::vector<std::string>{"shims"}, {"shims", "install"}, {"shims", "x"}}) {
        Outcome outcome = run(words);
        EXPECT_EQ(outcome.code, 1);
        EXPECT_EQ(outcome.err, "Zephrakon can't find its folder (XDG_DATA_HOME or HOME).\n");
    }
}

TEST_F(ShimsCommand, ANoteNamesAProgramThatComesBeforeTheShims)
{
    home_.write("earlier/php", "#!/bin/sh\n");
    fs::permissions(home_ / "earlier/php", fs::perms::owner_all);
    // Only a folder before the shims can win over them. The php in "earlier" gets a note; a node
    // in /usr/bin would come after the shims, so node gets none.
    environment_.set("PATH", (home_ / "earlier").string() + ":" + shims().string() + ":/usr/bin");
    Outcome installed = run({"shims", "install"});
    EXPECT_NE(
        installed.out.find("  Note: php in a new terminal runs " + (home_ / "earlier/php").string() +
                           ", which comes first on the Path; Zephrakon's php is used only where that's removed.\n"),
        std::string::npos)
        << installed.out;
    EXPECT_EQ(installed.out.find("Note: node"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::cli
