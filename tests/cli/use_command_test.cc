/*
 * Runs the use command inside the test process and checks its messages and which zephrakon.json it
 * writes. The command works from the current folder, so the fixture moves the whole process into
 * project/src under a temporary folder and back again afterwards. The two levels let a test place
 * a file above the current folder.
 */
#include "cli/use_command.h"

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::cli {
namespace {

// Runs in a folder of its own, with an instance that no service listens on.
class UseCommandTest : public ::testing::Test {
protected:
    UseCommandTest()
        : old_folder_(std::filesystem::current_path())
    {
        environment_.set("ZEPHRAKON_INSTANCE", test::unique_instance_value("use"));
        std::filesystem::create_directories(temp_ / "project/src");
        std::filesystem::current_path(temp_ / "project/src");
    }
    // This body runs before the members are destroyed, so the process has left the temporary
    // folder by the time temp_ goes.
    ~UseCommandTest() override { std::filesystem::current_path(old_folder_); }

    std::filesystem::path old_folder_;
    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
};

TEST_F(UseCommandTest, RefusesBadCommandLines)
{
    const std::string usage = "Usage: zeph use <php|node|python|mariadb> <version>   for example: zeph use php 8.4\n"
                              "       zeph use php <none|newest|auto>   no PHP, always the newest PHP, or as the "
                              "folder says\n";
    // A wrong count of words or an unknown runtime gives the usage text, a bad version a message
    // of its own. That message offers none, newest and auto for php only, so "auto" after node is
    // just another bad version.
    const struct {
        const char* name;
        std::vector<std::string> words;
        std::string err;
    } rows[] = {
        {"too few", {"use", "php"}, usage},
        {"unknown runtime", {"use", "ruby", "3"}, usage},
        {"database is spelled mariadb", {"use", "database", "11.4"}, usage},
        {"not a version",
         {"use", "php", "8.x"},
         "\"8.x\" is not a version such as 8.4 or 8.4.27 (or none, newest or auto)\n"},
        {"auto is php's only", {"use", "node", "auto"}, "\"auto\" is not a version such as 8.4 or 8.4.27\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto outcome = test::run_words(row.words);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.err, row.err);
    }
    // The rows share one folder, so a single check at the end shows that no refused line left a
    // file.
    EXPECT_FALSE(std::filesystem::exists(temp_ / "project/src/zephrakon.json"));
}

TEST_F(UseCommandTest, ChangesTheNearestFileOrMakesOne)
{
    const std::string note = "(This folder isn't a Zephrakon project yet. Add it with: zeph add)\n";
    // Neither src nor project holds a file yet, so one is made in the current folder. The runtime
    // and its version become a single value under the key "database".
    const auto made = test::run_words({"use", "mariadb", "11.4"});
    EXPECT_EQ(made.code, 0) << made.err;
    const auto here = std::filesystem::current_path() / "zephrakon.json";
    EXPECT_EQ(made.out, here.string() + ": mariadb 11.4\n" + note);
    EXPECT_EQ(test::read_text(here), "{\n  \"database\": \"mariadb-11.4\"\n}\n");
    // The nearest file wins, so this one has to go, or the next runs would change it and not the
    // file one level up.
    std::filesystem::remove(here);

    const auto above = temp_.write("project/zephrakon.json", "{\n  \"php\": \"8.1\",\n  \"node\": \"20\"\n}\n");
    // The leading zero is dropped: "08.2" is both stored and reported as 8.2, and the node line
    // stays as it was.
    const auto version = test::run_words({"use", "php", "08.2"});
    EXPECT_EQ(version.code, 0) << version.err;
    // The system reports the current folder with symbolic links resolved, and the temporary path
    // may lead through one, so the expected path is made canonical.
    EXPECT_EQ(version.out, std::filesystem::canonical(above).string() + ": php 8.2\n" + note);
    EXPECT_EQ(test::read_text(above), "{\n  \"php\": \"8.2\",\n  \"node\": \"20\"\n}\n");
    // "auto" isn't stored as a word; it takes the php key out of the file.
    const auto automatic = test::run_words({"use", "php", "auto"});
    EXPECT_EQ(automatic.code, 0) << automatic.err;
    EXPECT_EQ(test::read_text(above), "{\n  \"node\": \"20\"\n}\n");
}

}  // namespace
}  // namespace zephrakon::cli
