/*
 * Starts the built zeph program and checks its exit code and what it prints on standard output and
 * on standard error. The cases hold it to one scheme: 0 for success, 1 for a failed check or an
 * unexpected error, and 2 with empty standard output for a command line it can't take. Each test
 * has a scratch folder of its own. The last one starts a shell instead of using the helper,
 * because zeph has to begin in a folder that is already deleted.
 */
#include <chrono>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/processes/child_process.h"
#include "tests/support/refusal_kept.h"
#include "tests/support/temp_folder.h"
#include "tests/support/zeph_run.h"

namespace zephrakon::cli {
namespace {

namespace fs = std::filesystem;

using test::ZephRun;

// Runs the built zeph in `folder` with its standard output and error kept apart.
ZephRun zeph(const test::TempFolder& scratch, const fs::path& folder, const std::string& arguments)
{
    return test::run_zeph(scratch.path(), folder, arguments);
}

TEST(Zeph, VersionHelpAndUnknownWords)
{
    test::TempFolder scratch;
    ZephRun version = zeph(scratch, scratch.path(), "--version");
    EXPECT_EQ(version.code, 0u);
    EXPECT_EQ(version.out, "Zephrakon 0.1.0\n");
    EXPECT_EQ(version.err, "");

    // No words at all counts as asking for help: code 0 and the text on standard output. An
    // unknown word brings the version line too, but on standard error and with code 2.
    ZephRun help = zeph(scratch, scratch.path(), "");
    EXPECT_EQ(help.code, 0u);
    EXPECT_TRUE(help.out.starts_with("Zephrakon 0.1.0\n\nUsage: zeph <command>\n"));

    // "trust" alone is a command, as the help shows, but with a further word it is reported as
    // unknown.
    ZephRun unknown = zeph(scratch, scratch.path(), "trust now");
    EXPECT_EQ(unknown.code, 2u);
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(unknown.err.starts_with("Unknown command: trust\n\nZephrakon 0.1.0\n"));
}

TEST(Zeph, StatusTakesOnlyItsOwnOption)
{
    test::TempFolder scratch;
    // Every row must get the same usage line. The option counts by letter case and may be given
    // only once.
    const struct {
        const char* name;
        const char* arguments;
    } rows[] = {
        {"letter case", "status --JSON"},
        {"two words", "status a b"},
        {"an unknown word", "status now"},
        {"json twice", "status --json --json"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ZephRun run = zeph(scratch, scratch.path(), row.arguments);
        EXPECT_EQ(run.code, 2u);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "Usage: zeph status [--json]\n");
    }
}

// The help lists every command word zeph knows, and no other.
TEST(Zeph, HelpListsOnlyTheCommandsThatAreBuilt)
{
    test::TempFolder scratch;
    ZephRun help = zeph(scratch, scratch.path(), "help");
    ASSERT_EQ(help.code, 0u);
    std::set<std::string> listed;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        // A command stands after exactly two spaces; deeper lines are skipped. For "  add  ..."
        // the next space is at 5, so 3 letters from position 2 give "add". A line without a
        // further space is taken to its end. The size check keeps a line of just two spaces from
        // adding an empty word.
        if (line.starts_with("  ") && line.size() > 2 && line[2] != ' ')
            listed.insert(line.substr(2, line.find(' ', 2) - 2));
    }
    // Comparing sets leaves the order of the help open, while a missing or an extra word fails the
    // test.
    EXPECT_EQ(listed,
              (std::set<std::string>{"add",       "backup",   "check",  "db",     "env",     "help",     "install",
                                     "php",       "projects", "remove", "rename", "restore", "runtimes", "service",
                                     "shared",    "shims",    "start",  "status", "stop",    "studio",   "trust",
                                     "uninstall", "untrust",  "use",    "version"}));
    // No reference mark, "(D" and a number, reaches the user; "(Documents/..." is a folder.
    EXPECT_FALSE(std::regex_search(help.out, std::regex(R"(\(D[0-9])"))) << help.out;
}

TEST(Zeph, CheckFromTheCurrentFolder)
{
    test::TempFolder scratch;
    // The file lies one folder above the one zeph starts in, so it is found only by looking
    // upwards. Its php value draws no complaint; the database does.
    auto file = scratch.write("site/zephrakon.json", "{\"php\": \"8.4\", \"database\": \"mysql-8.0\"}");
    fs::create_directories(scratch / "site/public");
    ZephRun bad = zeph(scratch, scratch / "site/public", "check");
    EXPECT_EQ(bad.code, 1u);
    // The finding is the command's result, so it goes to standard output even though the code is
    // 1.
    EXPECT_EQ(bad.out,
              file.string() +
                  "\n  error: database \"mysql-8.0\" isn't available; use MariaDB, such as \"mariadb-11.4\"\n");
    EXPECT_EQ(bad.err, "");
}

TEST(Zeph, UnexpectedErrorsEndWithOne)
{
    test::TempFolder scratch;
    fs::create_directories(scratch / "gone");
    // A current folder that no longer exists: the system can't say where we are.
    core::ProcessRequest request;
    request.program = "/bin/sh";
    // The shell enters the folder, deletes it and starts zeph from there. The && stops the chain
    // if a step fails, so zeph never runs from a folder that still exists. Only standard error
    // goes to the "err" file.
    request.raw_args = "cd " + core::shell_quote((scratch / "gone").string()) + " && rmdir " +
        core::shell_quote((scratch / "gone").string()) + " && " + core::shell_quote(ZEPHRAKON_BUILD_DIR "/bin/zeph") +
        " check 2>" + core::shell_quote((scratch / "err").string());
    request.log_file = scratch / "log";
    std::string error;
    auto child = test::kept(core::start_process(request), error).value_or(nullptr);
    ASSERT_TRUE(child) << error;
    // A time limit keeps a hanging child from holding up the whole test run.
    EXPECT_EQ(child->wait(std::chrono::seconds(30)), 1u);
    EXPECT_TRUE(test::read_text(scratch / "err").starts_with("Zephrakon: unexpected error: "))
        << test::read_text(scratch / "err");
}

}  // namespace
}  // namespace zephrakon::cli
