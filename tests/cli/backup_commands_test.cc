/*
 * Runs the backup and restore commands word by word as a user would type them, and checks exit
 * code, output and error text. A recording service answers from a handler given by each test and
 * keeps the requests, so a test can also check what was sent and in which order. A restore
 * inspects the backup first, then asks for the restore, then follows the job to its end. The notes
 * that decide about installing packages are checked by a direct call.
 */
#include "cli/backup_commands.h"

#include <gtest/gtest.h>

#include "tests/cli/command_run.h"
#include "tests/cli/recording_service.h"

namespace zephrakon {
namespace {

using nlohmann::json;

// No service is set up here, so these mistakes have to be found from the words alone. They give
// code 2, while a failed restore gives 1.
TEST(BackupCommands, UsageErrorsNeedNoService)
{
    const std::string backup_usage = "Usage: zeph backup <project> [--to <file.zip>] [--no-database]\n"
                                     "(vendor, node_modules and .venv are left out; composer, npm and pip bring them "
                                     "back)\n";
    const std::string restore_usage = "Usage: zeph restore <project> <backup.zip> [--files-only | --database-only] "
                                      "[--install | --no-install] [--yes]\n";
    struct Row {
        const char* name;
        std::vector<std::string> words;
        std::string err;
    };
    // A missing value, a surplus word, options that exclude each other and an unknown option all
    // end in the usage of the command that was named.
    const Row rows[] = {
        {"backup without a project", {"backup"}, backup_usage},
        {"--to as the last word", {"backup", "shop", "--to"}, backup_usage},
        {"two projects", {"backup", "shop", "blog"}, backup_usage},
        {"restore alone", {"restore"}, restore_usage},
        {"no backup file", {"restore", "shop"}, restore_usage},
        {"both parts off", {"restore", "shop", "/b.zip", "--files-only", "--database-only"}, restore_usage},
        {"an unknown option", {"restore", "shop", "/b.zip", "--force"}, restore_usage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto outcome = test::run_words(row.words);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.err, row.err);
    }
}

TEST(BackupCommands, RestoreNotesDecideWhetherPackagesAreInstalled)
{
    struct Row {
        const char* name;
        // The answer to an inspection as JSON. One row has no left_out at all, which must be
        // readable too.
        json inspected;
        cli::InstallChoice choice;
        // The expected return value: whether packages get installed. An explicit choice wins;
        // without one, a backup made here installs and one from elsewhere doesn't.
        bool install;
        std::string out;
    };
    // Expected when three things meet: the backup comes from elsewhere, it left packages out, and
    // no choice was given. The other rows must print nothing.
    const std::string note = "This backup was made on another computer, so the packages it left out aren't "
                             "installed\n(installing runs the packages' own scripts as you). Add --install to "
                             "install them.\n";
    const Row rows[] = {
        {"made here", {{"made_here", true}, {"left_out", {"vendor"}}}, cli::InstallChoice::not_given, true, ""},
        {"made here, --no-install", {{"made_here", true}}, cli::InstallChoice::no_install, false, ""},
        {"elsewhere with packages",
         {{"made_here", false}, {"left_out", {"vendor"}}},
         cli::InstallChoice::not_given,
         false,
         note},
        {"elsewhere, --install",
         {{"made_here", false}, {"left_out", {"vendor"}}},
         cli::InstallChoice::install,
         true,
         ""},
        {"elsewhere without packages",
         {{"made_here", false}, {"left_out", json::array()}},
         cli::InstallChoice::not_given,
         false,
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::ostringstream out;
        std::ostringstream err;
        cli::Console console{out, err};
        EXPECT_EQ(cli::print_restore_notes(client::read_backup_inspection(row.inspected), row.choice, console),
                  row.install);
        EXPECT_EQ(out.str(), row.out);
    }
}

TEST(BackupCommands, BackupSendsItsChoicesAndReportsTheFile)
{
    // The start is answered with a job number, and any other method with that job already done, so
    // the command's first look at the job can end it.
    const test::RecordingService service("backup", [](const std::string& method, const json&) -> json {
        if (method == "backup.start")
            return {{"job", 4}, {"file", "/b/shop.zip"}};
        return {{"id", 4}, {"state", "done"}, {"file", "/b/shop.zip"}, {"size", 2048}, {"log", json::array()}};
    });
    const auto outcome = test::run_words({"backup", "shop", "--no-database"});
    EXPECT_EQ(outcome.code, 0) << outcome.err;
    // 2048 bytes are shown in units of 1024, with one decimal.
    EXPECT_NE(outcome.out.find("Backed up shop: /b/shop.zip (2.0 KB)\n"), std::string::npos) << outcome.out;
    // Stops the test before the first request is indexed in an empty list.
    ASSERT_FALSE(service.requests().empty());
    // A request is recorded as the method, a space and compact JSON, whose keys nlohmann::json
    // sorts by name. Without --to no file is sent, and the path in the output comes from the
    // answer.
    EXPECT_EQ(service.requests()[0], R"(backup.start {"database":false,"name":"shop"})");
}

TEST(BackupCommands, ARestoreWithYesAsksNothingAndSendsThePlan)
{
    // The backup holds no database, so the projects needn't be listed and the restore is the
    // second request. The job then fails, which must reach the user as its error and code 1.
    const test::RecordingService service("restore", [](const std::string& method, const json&) -> json {
        if (method == "backup.inspect")
            return {{"database", false}, {"made_here", false}, {"left_out", json::array()}, {"date", "2026-12-20"}};
        if (method == "backup.restore")
            return {{"job", 2}};
        return {{"id", 2}, {"state", "failed"}, {"error", "the backup can't be unpacked: x"}, {"log", json::array()}};
    });
    const auto outcome = test::run_words({"restore", "shop", "/b/shop.zip", "--yes"});
    EXPECT_EQ(outcome.code, 1);
    EXPECT_EQ(outcome.err, "The restore failed: the backup can't be unpacked: x\n");
    // A lower bound, as the requests that follow the job come after these two.
    ASSERT_GE(service.requests().size(), 2u);
    EXPECT_EQ(service.requests()[0], R"(backup.inspect {"file":"/b/shop.zip"})");
    // The plan is put together from the inspection: database is false because the backup has none,
    // and install is false because it was made elsewhere and no option was given.
    EXPECT_EQ(service.requests()[1],
              R"(backup.restore {"database":false,"file":"/b/shop.zip","files":true,"install":false,"name":"shop"})");
}

TEST(BackupCommands, ABackupsDatabaseAndAProjectWithoutOne)
{
    // Makes a handler for each row. The flag is captured by value because the handler is used
    // after this outer call has returned.
    const auto answer = [](bool project_database) {
        return [project_database](const std::string& method, const json&) -> json {
            if (method == "backup.inspect")
                return {{"database", true}, {"made_here", false}, {"left_out", json::array()}, {"date", "2026-12-20"}};
            if (method == "projects.list") {
                // The project has a database_name in both cases. What tells them apart is the
                // database member, so a command that judged by the name would fail the rows
                // without a database.
                json entry = {{"name", "shop"}, {"database_name", "shop"}};
                if (project_database)
                    entry["database"] = "mariadb";
                return {{"projects", json::array({entry})}};
            }
            if (method == "backup.restore")
                return {{"job", 2}};
            return {{"id", 2}, {"state", "done"}, {"log", json::array()}};
        };
    };
    struct Row {
        const char* name;
        bool project_database;
        std::vector<std::string> words;
        int code;
        std::string out;
        std::string err;
        // Whether backup.restore may be sent at all. The refused row must stop before it, so that
        // nothing is changed.
        bool restored;
    };
    // A whole backup still restores its files when the project has no database, with a message
    // that says so and code 0. Asking for the database alone leaves nothing to restore and is an
    // error.
    const Row rows[] = {
        {"the whole backup",
         true,
         {"restore", "shop", "/b/shop.zip", "--yes"},
         0,
         "shop is restored from the backup.\n",
         "",
         true},
        {"the whole backup into a project without a database",
         false,
         {"restore", "shop", "/b/shop.zip", "--yes"},
         0,
         "shop's files are restored from the backup.\n",
         "",
         true},
        {"only the database, into a project without one",
         false,
         {"restore", "shop", "/b/shop.zip", "--database-only", "--yes"},
         1,
         "",
         "shop has no database, so the backup's database can't be restored.\n",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new service for each row, so the requests of one don't count for the next.
        const test::RecordingService service("restore", answer(row.project_database));
        const auto outcome = test::run_words(row.words);
        EXPECT_EQ(outcome.code, row.code) << outcome.err;
        EXPECT_EQ(outcome.out, row.out);
        EXPECT_EQ(outcome.err, row.err);
        // Looks through all requests instead of one position, since the project list is asked for
        // as well. The space after the method name keeps a longer name from matching.
        bool restore_asked = false;
        for (const std::string& request : service.requests())
            restore_asked = restore_asked || request.starts_with("backup.restore ");
        EXPECT_EQ(restore_asked, row.restored);
    }
}

}  // namespace
}  // namespace zephrakon
