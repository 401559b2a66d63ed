// The readers of the job and plan replies the window's dialogs and its wizard follow: each reply as
// the service sends it, with members missing and of the wrong type. Replies come from the service,
// so nothing may throw.
#include <gtest/gtest.h>

#include "client/backup_inspection.h"
#include "client/backup_job.h"
#include "client/backup_plan.h"
#include "client/create_job.h"
#include "client/download_job.h"

namespace zephrakon::client {
namespace {

using nlohmann::json;

// The kind falls back to backup when the word is unknown, mistyped or in another letter case, so
// kind alone can't prove that a job is a backup. The separate flag is true just for the exact
// word, and each row checks the two together: "copy" gives BackupJobKind::backup with the flag
// false.
TEST(JobReplies, BackupJobsSayTheirKindTheirDatabaseStepAndWhetherTheyCanStop)
{
    const struct {
        const char* name;
        const char* job;
        BackupJobKind kind;
        bool backup;
        // Read from the "database" member, not from "step": the first row has "step": "database"
        // and still takes its value from "saving". Text that isn't a known word, such as "Saving",
        // and a boolean both read as none.
        DatabaseStep database;
        // True unless the reply holds a real boolean false. A missing member and the text "no"
        // both leave a job cancellable.
        bool cancellable;
        // Unsigned, so a count of -1 in the reply reads as 0 instead of wrapping to a huge number.
        std::uint64_t files;
    } rows[] = {
        {"a backup saving its database",
         R"({"id": 3, "kind": "backup", "state": "running", "step": "database", "project": "shop", "file": "",
             "files": 12, "total_files": 40, "database": "saving", "log": [], "cancellable": true})",
         BackupJobKind::backup, true, DatabaseStep::saving, true, 12},
        {"a restore loading its database",
         R"({"id": 4, "kind": "restore", "state": "running", "files": 40, "total_files": 40,
             "database": "loading", "cancellable": false})",
         BackupJobKind::restore, false, DatabaseStep::loading, false, 40},
        {"a new project whose database is saved", R"({"kind": "create", "database": "saved"})", BackupJobKind::create,
         false, DatabaseStep::saved, true, 0},
        {"an unknown kind reads as a backup but isn't one", R"({"kind": "copy", "database": "none"})",
         BackupJobKind::backup, false, DatabaseStep::none, true, 0},
        {"wrong types", R"({"kind": 2, "database": true, "cancellable": "no", "files": -1})", BackupJobKind::backup,
         false, DatabaseStep::none, true, 0},
        {"another letter case", R"({"kind": "Restore", "database": "Saving"})", BackupJobKind::backup, false,
         DatabaseStep::none, true, 0},
        {"no object", R"(["restore"])", BackupJobKind::backup, false, DatabaseStep::none, true, 0},
    };
    // Every row is valid JSON, since json::parse throws on broken text by default. What varies is
    // the shape of the value handed to the reader.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const BackupJob read = read_backup_job(json::parse(row.job));
        EXPECT_EQ(read.kind, row.kind);
        EXPECT_EQ(read.backup, row.backup);
        EXPECT_EQ(read.database, row.database);
        EXPECT_EQ(read.cancellable, row.cancellable);
        EXPECT_EQ(read.files, row.files);
    }
}

// A name that is non-empty text is the one thing a plan can't do without; without it the reader
// returns nullopt. Everything else falls back to a default, and the plan is still returned.
TEST(JobReplies, BackupPlansNeedANameAndKeepOnlyNamedFolders)
{
    const struct {
        const char* name;
        const char* result;
        // Whether a plan is expected at all. When it is false, the columns after it are
        // placeholders that the loop never compares.
        bool plan;
        std::uint64_t bytes;
        // Defaults to true: just a boolean false marks a plan incomplete, so a missing member and
        // the text "no" both read as complete.
        bool complete;
        // Expected names in reply order. An entry without a name is dropped, so [{"bytes": 3},
        // {"name": "vendor", "bytes": 4}] leaves vendor alone.
        std::vector<std::string> folders;
        // Set when "database" is an object with a name. An object holding just bytes, or plain
        // text, counts as no database, and its size then stays 0.
        std::optional<std::string> database;
        std::uint64_t database_bytes;
        std::string default_file;
    } rows[] = {
        {"whole",
         R"({"name": "shop", "bytes": 4096, "complete": true, "default_file": "/b/shop.zip",
             "folders": [{"name": "vendor", "bytes": 300}, {"name": "node_modules", "bytes": 20}],
             "database": {"name": "shop", "bytes": 2048}})",
         true,
         4096,
         true,
         {"vendor", "node_modules"},
         "shop",
         2048,
         "/b/shop.zip"},
        {"no name", R"({"name": "", "bytes": 5})", false, 0, true, {}, {}, 0, ""},
        {"a name of another type", R"({"name": 7})", false, 0, true, {}, {}, 0, ""},
        {"no object", R"([])", false, 0, true, {}, {}, 0, ""},
        {"complete missing", R"({"name": "shop"})", true, 0, true, {}, {}, 0, ""},
        {"complete as text", R"({"name": "shop", "complete": "no"})", true, 0, true, {}, {}, 0, ""},
        {"incomplete", R"({"name": "shop", "complete": false})", true, 0, false, {}, {}, 0, ""},
        {"a folder without a name",
         R"({"name": "shop", "folders": [{"bytes": 3}, {"name": "vendor", "bytes": 4}]})",
         true,
         0,
         true,
         {"vendor"},
         {},
         0,
         ""},
        {"folders as an object", R"({"name": "shop", "folders": {"name": "vendor"}})", true, 0, true, {}, {}, 0, ""},
        {"a database without a name", R"({"name": "shop", "database": {"bytes": 9}})", true, 0, true, {}, {}, 0, ""},
        {"a database as text", R"({"name": "shop", "database": "shop"})", true, 0, true, {}, {}, 0, ""},
        {"sizes of the wrong types",
         R"({"name": "shop", "bytes": -1, "database": {"name": "d", "bytes": "9"}})",
         true,
         0,
         true,
         {},
         "d",
         0,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<BackupPlan> plan = read_backup_plan(json::parse(row.result));
        // Fatal on purpose: if the reader and the row disagree about having a plan, the loop must
        // not go on to dereference an empty optional.
        ASSERT_EQ(plan.has_value(), row.plan);
        // A refused reply that was expected to be refused has nothing more to compare.
        if (!plan)
            continue;
        EXPECT_EQ(plan->bytes, row.bytes);
        EXPECT_EQ(plan->complete, row.complete);
        // Folders are records, so their names are copied out to compare with the row's plain list,
        // order included.
        std::vector<std::string> folders;
        for (const BackupPlanFolder& folder : plan->folders)
            folders.push_back(folder.name);
        EXPECT_EQ(folders, row.folders);
        EXPECT_EQ(plan->database, row.database);
        EXPECT_EQ(plan->database_bytes, row.database_bytes);
        EXPECT_EQ(plan->default_file, row.default_file);
    }
}

// Versions are kept as the text that was sent, with no parsing: "newest" and "mariadb-11.4" pass
// through unchanged. The number 8.3 is not turned into "8.3"; it reads as empty, like null, an
// array or an object.
TEST(JobReplies, BackupVersionsAreTextOrEmpty)
{
    const struct {
        const char* name;
        const char* versions;
        // The expected values use the reader's own record, filled in the order php, database,
        // node, python. The "web" member in the first row has no counterpart here.
        BackupVersions read;
    } rows[] = {
        {"whole",
         R"({"php": "8.3", "database": "mariadb-11.4", "node": "22", "python": "3.12", "web": "nginx"})",
         {"8.3", "mariadb-11.4", "22", "3.12"}},
        {"some", R"({"php": "newest"})", {"newest", "", "", ""}},
        {"wrong types", R"({"php": 8.3, "database": null, "node": ["22"], "python": {}})", {"", "", "", ""}},
        {"no object", R"("8.3")", {"", "", "", ""}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const BackupVersions read = read_backup_versions(json::parse(row.versions));
        EXPECT_EQ(read.php, row.read.php);
        EXPECT_EQ(read.database, row.read.database);
        EXPECT_EQ(read.node, row.read.node);
        EXPECT_EQ(read.python, row.read.python);
    }
}

// The state is read twice, as an enum to branch on and as the word that was sent. For "paused" the
// enum is JobState::other while the word survives, so an unfamiliar state can still be shown. A
// state that isn't text gives JobState::none and an empty word.
TEST(JobReplies, NewProjectJobs)
{
    const struct {
        const char* name;
        const char* job;
        JobState state;
        std::string state_word;
        std::string step;
        std::string project;
        std::string error;
        // Entries that aren't text are dropped, so ["a", 3, "b"] reads as two lines, a and b. A
        // log that isn't an array reads as empty.
        std::vector<std::string> log;
    } rows[] = {
        {"running",
         R"({"id": 2, "state": "running", "step": "composer", "project": "shop", "log": ["$ composer install"]})",
         JobState::running,
         "running",
         "composer",
         "shop",
         "",
         {"$ composer install"}},
        {"failed",
         R"({"state": "failed", "project": "shop", "error": "disk full", "log": ["a", 3, "b"]})",
         JobState::failed,
         "failed",
         "",
         "shop",
         "disk full",
         {"a", "b"}},
        {"an unknown state", R"({"state": "paused"})", JobState::other, "paused", "", "", "", {}},
        {"wrong types",
         R"({"state": 1, "step": [], "project": 4, "error": false, "log": "x"})",
         JobState::none,
         "",
         "",
         "",
         "",
         {}},
        {"no object", R"(null)", JobState::none, "", "", "", "", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const CreateJobReply read = read_create_job(json::parse(row.job));
        EXPECT_EQ(read.state, row.state);
        EXPECT_EQ(read.state_word, row.state_word);
        EXPECT_EQ(read.step, row.step);
        EXPECT_EQ(read.project, row.project);
        EXPECT_EQ(read.error, row.error);
        EXPECT_EQ(read.log, row.log);
    }
}

// The word and the message are read independently: a message of the wrong type becomes empty and
// leaves "failed" intact. A download still under way has no message, which reads the same as an
// empty one.
TEST(JobReplies, AnEndedDownloadSaysWhy)
{
    const struct {
        const char* name;
        const char* job;
        std::string state_word;
        std::string message;
    } rows[] = {
        {"failed", R"({"id": 5, "name": "php", "state": "failed", "message": "checksum mismatch"})", "failed",
         "checksum mismatch"},
        {"cancelled", R"({"id": 5, "name": "php", "state": "cancelled", "message": "cancelled"})", "cancelled",
         "cancelled"},
        {"a message of another type", R"({"state": "failed", "message": 3})", "failed", ""},
        {"no message", R"({"state": "downloading"})", "downloading", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const DownloadJobReply read = read_download_job(json::parse(row.job));
        EXPECT_EQ(read.state_word, row.state_word);
        EXPECT_EQ(read.message, row.message);
    }
}

}  // namespace
}  // namespace zephrakon::client
