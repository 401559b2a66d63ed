/*
 * Runs the built zeph program as a separate process and checks its exit code, its printed text and
 * the files it leaves behind. The fixture copies both programs into a temporary folder; a run then
 * goes through one helper that fills in a process request, waits for the end and reads the log
 * back. Runs within a test share that folder, so a later command sees what an earlier one
 * installed, and the order of the steps matters.
 */
#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

// zeph and zephrakon-shim side by side, as they are installed, with a temporary home and data folder.
class ZephShims : public ::testing::Test {
protected:
    ZephShims()
    {
        // copy_file doesn't create folders, so the program folder has to exist first. A failed
        // copy throws, which fails the test before its body runs.
        fs::create_directories(home_ / "program");
        fs::copy_file(fs::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zeph", home_ / "program/zeph");
        fs::copy_file(fs::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakon-shim", home_ / "program/zephrakon-shim");
    }

    std::pair<std::uint32_t, std::string> zeph(std::vector<std::string> args, const fs::path& folder)
    {
        // Home and data folder both lie in the temporary folder, so edits of .profile stay away
        // from the account that runs the tests.
        return zeph_with(std::move(args), folder,
                         {{"HOME", home_.path().string()},
                          {"ZEPHRAKON_DATA_DIR", (home_ / "data").string()},
                          {"PATH", "/usr/bin:/bin"}},
                         {});
    }

    std::pair<std::uint32_t, std::string> zeph_with(std::vector<std::string> args, const fs::path& folder,
                                                    std::vector<std::pair<std::string, std::string>> env_set,
                                                    std::vector<std::string> env_unset)
    {
        core::ProcessRequest request;
        request.program = home_ / "program/zeph";
        request.args = std::move(args);
        request.working_dir = folder;
        // A new number for each run (zeph-0.log, zeph-1.log) keeps one run's output apart from
        // that of the run before.
        request.log_file = home_ / ("zeph-" + std::to_string(runs_++) + ".log");
        request.env_set = std::move(env_set);
        request.env_unset = std::move(env_unset);
        std::string error;
        auto child = test::kept(core::start_process(request), error).value_or(nullptr);
        EXPECT_NE(child, nullptr) << error;
        // ASSERT can't be used in a function that returns a value, so the null child is caught by
        // hand. 999 can't be mistaken for a real exit status, which is at most 255 here.
        if (child == nullptr)
            return {999, ""};
        // The log is read only after the wait, since the child may write to it until it ends.
        std::uint32_t code = child->wait(std::nullopt).value_or(999);
        return {code, test::read_text(request.log_file)};
    }

    test::TempFolder home_;
    int runs_ = 0;
};

TEST_F(ZephShims, InstallOnceThenAlreadyThereThenRemoveTakesBothAway)
{
    fs::path shims = home_ / "data/shims";
    auto [code, output] = zeph({"shims", "install"}, home_.path());
    EXPECT_EQ(code, 0u) << output;
    EXPECT_EQ(output,
              "Shims for php, node, npm, npx, composer, python and pip are in " + shims.string() +
                  "\nAdded to your Path. New terminals use them once you log in again.\n");
    EXPECT_TRUE(fs::is_regular_file(shims / "php"));
    EXPECT_NE(test::read_text(home_ / ".profile").find(shims.string()), std::string::npos);

    // The PATH given to this run still lacks the shims folder, so "Already on your Path" has to
    // come from the login files the first run wrote.
    auto again = zeph({"shims", "install"}, home_.path());
    EXPECT_NE(again.second.find("\nAlready on your Path. "), std::string::npos) << again.second;

    // The placed shim works: outside any project, with nothing installed, the Path's own php runs.
    core::ProcessRequest php;
    php.program = shims / "php";
    php.args = {"-r", "echo 'ran';"};
    php.working_dir = home_.path();
    php.log_file = home_ / "php.log";
    // The shims folder comes first, so a search for php meets the shim itself before the real one;
    // the shim has to pass over itself to print "ran". The test needs a php in /usr/bin or /bin.
    php.env_set = {{"ZEPHRAKON_DATA_DIR", (home_ / "data").string()}, {"PATH", shims.string() + ":/usr/bin:/bin"}};
    std::string error;
    auto child = test::kept(core::start_process(php), error).value_or(nullptr);
    ASSERT_NE(child, nullptr) << error;
    EXPECT_EQ(child->wait(std::nullopt), 0u);
    EXPECT_EQ(test::read_text(php.log_file), "ran");

    auto removed = zeph({"shims", "remove"}, home_.path());
    EXPECT_EQ(removed.first, 0u);
    EXPECT_EQ(removed.second, "The shims are removed, and taken off your Path.\n");
    EXPECT_FALSE(fs::exists(shims));
    // The block was all that .profile held, so the file stays behind empty, while the
    // environment.d file is deleted as a whole.
    EXPECT_EQ(test::read_text(home_ / ".profile"), "");
    EXPECT_FALSE(fs::exists(home_ / ".config/environment.d/60-zephrakon.conf"));
}

TEST_F(ZephShims, WithoutAUsableDataFolderOnlyTheShimsCommandFails)
{
    struct Row {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env_set;
        std::vector<std::string> env_unset;
    };
    // In both rows no variable yields a folder. The byte 0xff never occurs in UTF-8, and the
    // second row also unsets the two fallback variables, so neither can step in for the bad value.
    const Row rows[] = {
        {"no folder variable", {{"PATH", "/usr/bin:/bin"}}, {"ZEPHRAKON_DATA_DIR", "XDG_DATA_HOME", "HOME"}},
        {"a folder variable that isn't UTF-8",
         {{"ZEPHRAKON_DATA_DIR", "/data\xff"}, {"PATH", "/usr/bin:/bin"}},
         {"XDG_DATA_HOME", "HOME"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto shims = zeph_with({"shims"}, home_.path(), row.env_set, row.env_unset);
        EXPECT_EQ(shims.first, 1u);
        EXPECT_EQ(shims.second, "Zephrakon can't find its folder (XDG_DATA_HOME or HOME).\n");
        // The same environment must not stop a command that needs no data folder.
        auto version = zeph_with({"version"}, home_.path(), row.env_set, row.env_unset);
        EXPECT_EQ(version.first, 0u) << version.second;
    }
}

}  // namespace
}  // namespace zephrakon::cli
