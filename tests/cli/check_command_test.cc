/*
 * Runs the check command through the command table on files in temporary folders and compares its
 * exit code and both outputs exactly. Findings go to standard output even when they are errors;
 * standard error is used when no file is found or it can't be read. Both cases exit with 1, while
 * warnings alone leave the code at 0.
 */
#include "cli/check_command.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::cli {
namespace {

TEST(CheckCommand, FindingsSummaryAndExitCodes)
{
    struct Row {
        const char* name;
        std::string file;
        int code;
        std::string findings;  // what follows the path line
    };
    // Warnings come before errors, and the settings line appears only without errors. Values are
    // shown tidied: "08.4" as 8.4, "MariaDB-11.4" in lower case, "public/" without its slash. The
    // broken JSON is 15 bytes long, so byte 16 is just past its end. Positions in extensions count
    // from 0, which makes the second intl extensions[1].
    const std::vector<Row> rows = {
        {"defaults", "{}", 0, "  php default, node default, database none, web nginx, root .\n"},
        {"only an unknown key", "{\"colour\": \"blue\"}", 0,
         "  warning: colour is not a Zephrakon setting and is ignored\n"
         "  php default, node default, database none, web nginx, root .\n"},
        {"every setting",
         "{\"php\": \"08.4\", \"node\": \"22.1\", \"database\": \"MariaDB-11.4\", \"web\": \"apache\", \"root\": "
         "\"public/\"}",
         0, "  php 8.4, node 22.1, database mariadb-11.4, web apache, root public\n"},
        {"no php", "{\"php\": false}", 0, "  php none, node default, database none, web nginx, root .\n"},
        {"newest php", "{\"php\": \"newest\"}", 0, "  php newest, node default, database none, web nginx, root .\n"},
        {"not json", "{\"php\": \"8.4\",\n", 1, "  error: file is not valid JSON (near byte 16)\n"},
        {"not an object", "[\"8.4\"]", 1, "  error: file must be a JSON object: { ... }\n"},
        {"errors after warnings", "{\"php\": true, \"zz\": 1, \"extensions\": [\"intl\", \"intl\", \"-intl\"]}", 1,
         "  warning: zz is not a Zephrakon setting and is ignored\n"
         "  warning: extensions[1] intl is listed twice\n"
         "  error: php can be false (no PHP), \"newest\" or a version such as \"8.2\", but not true\n"
         "  error: extensions[2] intl is both turned on and turned off\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        auto file = folder.write("site/zephrakon.json", row.file);
        // The check starts two folders below the file, so each row also proves the search upwards;
        // the extra word must change nothing.
        std::filesystem::create_directories(folder / "site/public/css");
        test::CommandOutcome result = test::run_words({"check", (folder / "site/public/css").string(), "ignored"});
        EXPECT_EQ(result.code, row.code);
        EXPECT_EQ(result.out, file.string() + "\n" + row.findings);
        EXPECT_EQ(result.err, "");
    }
}

TEST(CheckCommand, MissingAndUnreadableFiles)
{
    test::TempFolder folder;
    std::filesystem::create_directories(folder / "empty");
    // The search goes on above the temporary folder, so this holds only while no folder up there
    // has a zephrakon.json.
    test::CommandOutcome missing = test::run_words({"check", (folder / "empty").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "No zephrakon.json found in " + (folder / "empty").string() + " or the folders above it.\n");

    // Valid JSON of 65538 bytes, two more than 64 KiB, so it is the size and not the content that
    // gets it refused.
    auto big = folder.write("big/zephrakon.json", "{}" + std::string(65536, ' '));
    test::CommandOutcome unreadable = test::run_words({"check", (folder / "big").string()});
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_EQ(unreadable.out, "");
    EXPECT_EQ(unreadable.err, "Can't read " + big.string() + "\n");
}

TEST(CheckCommand, WithoutAFolderChecksTheCurrentOne)
{
    test::TempFolder folder;
    auto file = folder.write("zephrakon.json", "{\"node\": \"22\"}");
    auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder goes and other tests run.
    std::filesystem::current_path(folder.path());
    test::CommandOutcome result = test::run_words({"check"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.out, file.string() + "\n  php default, node 22, database none, web nginx, root .\n");
}

}  // namespace
}  // namespace zephrakon::cli
