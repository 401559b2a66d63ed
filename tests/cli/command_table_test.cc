
/*
 * Holds the command table to its exact usage and version texts, exit codes and choice of output.
 * Usage that was asked for goes to standard output with code 0; after an unknown command it
 * follows the complaint on standard error with code 2. The last test calls print_stopped_answering
 * directly, without the table.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/stopped_answering.h"
#include "tests/cli/command_run.h"

namespace zephrakon::cli {
namespace {

// Blank lines are kept as empty strings, but a final line break adds no line: "a\n\nb\n" gives
// three.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(RunCommand, UsageOnRequest)
{
    // The empty list is zeph without any words, which has no first word to name in the trace. The
    // last one shows that a word after help changes nothing.
    for (const auto& words : std::vector<std::vector<std::string>>{{}, {"help"}, {"--help"}, {"-h"}, {"help", "x"}}) {
        SCOPED_TRACE(words.empty() ? "(none)" : words.front());
        test::CommandOutcome result = test::run_words(words);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "");
        auto lines = lines_of(result.out);
        // Fatal, because the checks below read up to index 38 and would run past the end of a
        // shorter list. A new usage line changes this count and moves the index of each line after
        // it.
        ASSERT_EQ(lines.size(), 39u);
        EXPECT_EQ(lines[0], "Zephrakon 0.1.0");
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines[2], "Usage: zeph <command>");
        EXPECT_EQ(lines[4], "Commands:");
        EXPECT_EQ(lines[5], "  status [--json]            Show whether Zephrakon is running");
        // The project lines, in the order a project's life goes: add, forget, rename, back up, restore.
        const std::pair<std::size_t, const char*> project_lines[] = {
            {14, "  add [folder] [--name <n>] [--json]  Add a folder as a project (this folder if none)"},
            {15, "  add --from-backup <zip> [--name <n>]  A new project from a backup (its own copy of the database)"},
            {16,
             "  remove <name> [--drop-database] [--yes]  Forget a project (its files are kept); also delete its "
             "database"},
            {17, "  rename <name> <new> [--folder]  Rename a project (its address follows); --folder: its folder too"},
            {18,
             "  backup <project> [--to <zip>] [--no-database]  Back up a project as a .zip (Documents/Zephrakon "
             "Backups)"},
            {19, "  restore <project> <zip>    Put a project's files and database back from a backup"},
        };
        for (const auto& [index, text] : project_lines)
            EXPECT_EQ(lines[index], text);
        EXPECT_EQ(lines[27], "  db                         Show the databases and the projects using them");
        EXPECT_EQ(lines[31],
                  "  env [project] [--write]    A project's database settings as .env lines (--show: the password)");
        EXPECT_EQ(lines[34], "  check [folder]             Check the zephrakon.json for a project");
        EXPECT_EQ(lines[35], "  studio [project|folder]    Open a ZephCMS project in ZephCMS Studio");
        EXPECT_EQ(lines[38], "  help                       Show this help");
        // Checks the final line break, which lines_of drops.
        EXPECT_TRUE(result.out.ends_with("Show this help\n"));
    }
}

TEST(RunCommand, VersionIsOneLine)
{
    for (const char* word : {"version", "--version"}) {
        SCOPED_TRACE(word);
        test::CommandOutcome result = test::run_words({word});
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.out, "Zephrakon 0.1.0\n");
        EXPECT_EQ(result.err, "");
    }
}

TEST(RunCommand, UnknownWordsGiveTheUsageOnStandardError)
{
    // Commands are matched with their case, an empty word is unknown rather than no command, and
    // an option can't stand in a command's place.
    for (const char* word : {"Status", "VERSION", "frobnicate", "", "--json"}) {
        SCOPED_TRACE(word);
        test::CommandOutcome result = test::run_words({word, "more"});
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.out, "");
        // Only the first word is named, never "more". For the empty word the first line ends right
        // after the colon and space.
        EXPECT_TRUE(result.err.starts_with("Unknown command: " + std::string(word) +
                                           "\n\nZephrakon 0.1.0\n\nUsage: zeph <command>\n"))
            << result.err;
        EXPECT_TRUE(result.err.ends_with("Show this help\n"));
    }
}

TEST(PrintStoppedAnswering, ReplyMessageOrTheSharedLine)
{
    // Both calls write to one stream, so the last check covers both texts and their order. Without
    // a reply the shared line is printed; with one, its message is printed and its code is not.
    std::ostringstream err;
    EXPECT_EQ(print_stopped_answering(std::nullopt, err), 1);
    client::Response refused;
    refused.code = "busy";
    refused.message = "the project \"shop\" is busy";
    EXPECT_EQ(print_stopped_answering(refused, err), 1);
    EXPECT_EQ(err.str(), "Zephrakon stopped answering.\nthe project \"shop\" is busy\n");
}

}  // namespace
}  // namespace zephrakon::cli
