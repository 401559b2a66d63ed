/*
 * Checks the functions that turn a backup plan, a job's status JSON or a backup's summary into a
 * service request and the sentences shown to the user. Fixed values go in and exact results are
 * compared, so a changed word, separator or rounding fails here; no service or window is started.
 * The plan tests share one sample plan, returned by value, so a test can alter its own copy.
 */
#include <gtest/gtest.h>

#include "window/jobs/backup_dialog_texts.h"
#include "window/jobs/backup_job_texts.h"
#include "window/jobs/backup_summary.h"
#include "window/jobs/from_backup_dialog_texts.h"
#include "window/jobs/restore_dialog_texts.h"

namespace zephrakon::window {
namespace {

using nlohmann::json;
constexpr auto EnglishLanguage = UiLanguage::english;

client::BackupPlan shop_plan()
{
    client::BackupPlan plan;
    plan.name = "shop";
    plan.bytes = 100;
    // Order matters: the leave-out flags in the tests refer to these folders by position. The 150
    // bytes of vendor exceed the plan's 100, which the size check needs to reach its lower limit.
    plan.folders = {{"vendor", 150}, {"node_modules", 20}};
    plan.database = "shop";
    plan.database_bytes = 2048;
    return plan;
}

TEST(BackupModels, BuildsTheStartParamsAndTheSizeEstimate)
{
    const client::BackupPlan plan = shop_plan();
    // There may be fewer flags than folders: {true} leaves out vendor, and node_modules, which has
    // no flag, stays in.
    const client::Request both = backup_start_request(plan, "/b/shop.zip", true, {true});
    EXPECT_EQ(both.method, "backup.start");
    EXPECT_EQ(both.params, json::parse(R"({"name":"shop","to":"/b/shop.zip","database":true,"leave_out":["vendor"]})"));
    // A flag beyond the last folder is ignored, so the third one here adds nothing to leave_out.
    EXPECT_EQ(backup_start_request(plan, "/b/shop.zip", false, {false, true, true}).params,
              json::parse(R"({"name":"shop","to":"/b/shop.zip","database":false,"leave_out":["node_modules"]})"));
    client::BackupPlan no_database = plan;
    no_database.database.reset();
    // The caller asks for the database, but the plan has none, so the request says false.
    EXPECT_EQ(backup_start_request(no_database, "/b/shop.zip", true, {}).params,
              json::parse(R"({"name":"shop","to":"/b/shop.zip","database":false,"leave_out":[]})"));
    // A folder larger than the count leaves 0 bytes, never a negative size.
    EXPECT_EQ(backup_size_text(plan, false, {true}, EnglishLanguage), "About 0.0 KB in all.");
    client::BackupPlan partial = plan;
    partial.complete = false;
    // 100 bytes of files and 2048 of database make 2148, which is 2.1 KB at 1024 bytes each. An
    // incomplete count turns "About" into "At least".
    EXPECT_EQ(backup_size_text(partial, true, {}, EnglishLanguage), "At least 2.1 KB in all.");
}

TEST(BackupModels, WordsTheBackupDialog)
{
    const BackupDialogTexts texts = backup_dialog_texts(shop_plan(), EnglishLanguage);
    EXPECT_EQ(texts.heading, "Back up shop");
    EXPECT_EQ(texts.database_label, "The database shop");
    EXPECT_EQ(texts.database_detail, "As database.sql in the zip \u00B7 2.0 KB");
    // Ends the test on a wrong count, since the next lines index the list. Of the sizes, 150 /
    // 1024 rounds to 0.1 and 20 / 1024 to 0.0.
    ASSERT_EQ(texts.folders.size(), 2u);
    EXPECT_EQ(texts.folders[0].detail, "Composer's packages \u00B7 0.1 KB \u00B7 composer install brings them back");
    EXPECT_EQ(texts.folders[1].detail, "npm's packages \u00B7 0.0 KB \u00B7 npm install brings them back");
    // In Arabic the name is wrapped in U+202A and U+202C, which keep it left to right inside
    // right-to-left text.
    EXPECT_EQ(backup_dialog_texts(shop_plan(), UiLanguage::arabic).folders[0].name, "\u202Avendor\u202C");
}

TEST(BackupModels, ReadsTheJobsPercentAndProgressLine)
{
    struct Row {
        const char* name;
        json status;
        // Empty means no share can be given, which isn't the same as 0: a package command gives
        // none even at 2 of 10 files, while -3 files count as 0. 25 of 10 stops at 100, though the
        // line still shows 25.
        std::optional<std::uint32_t> percent;
        std::string line;
    };
    const Row rows[] = {
        {"capped", json{{"kind", "backup"}, {"files", 25}, {"total_files", 10}}, 100,
         "25 of 10 files \u00B7 the project keeps running"},
        {"package command", json{{"kind", "create"}, {"files", 2}, {"total_files", 10}, {"step", "$ composer install"}},
         std::nullopt, "2 of 10 files \u00B7 installing the packages\u2026"},
        {"saved while restoring", json{{"kind", "restore"}, {"database", "saved"}}, std::nullopt,
         "the project is stopped meanwhile"},
        {"saving", json{{"kind", "backup"}, {"database", "saving"}, {"files", -3}, {"total_files", 4}}, 0,
         "0 of 4 files \u00B7 saving the database\u2026 \u00B7 the project keeps running"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(job_percent(row.status), row.percent);
        EXPECT_EQ(job_progress_line(row.status, EnglishLanguage), row.line);
    }
}

TEST(BackupModels, WordsHowAJobEnded)
{
    struct Row {
        const char* name;
        client::BackupJobKind kind;
        json status;
        // The error from polling, which wins over the one in the status: "lost" is shown, not
        // "disk full". With neither, the text says "no answer".
        std::string error;
        std::string text;
        bool failed;
        // The full path, set just for the finished backup; its text shows the part after the last
        // slash. A restore's saved database appears in the text and not here.
        std::string file;
    };
    const Row rows[] = {
        {"backup done", client::BackupJobKind::backup,
         json{{"state", "done"}, {"file", "/home/u/B/site 2024.zip"}, {"size", 3 * 1048576}}, "",
         "Backed up shop\nsite 2024.zip \u00B7 3.0 MB", false, "/home/u/B/site 2024.zip"},
        {"no answer", client::BackupJobKind::backup, json(), "", "Couldn't back up shop: no answer", true, ""},
        {"poll error first", client::BackupJobKind::restore, json{{"state", "failed"}, {"error", "disk full"}}, "lost",
         "Couldn't restore shop: lost", true, ""},
        {"status error", client::BackupJobKind::create, json{{"state", "failed"}, {"error", "disk full"}}, "",
         "Couldn't make shop: disk full", true, ""},
        {"backup cancelled", client::BackupJobKind::backup, json{{"state", "cancelled"}}, "",
         "The backup of shop was cancelled; nothing was saved.", false, ""},
        {"restored with a saved database", client::BackupJobKind::restore,
         json{{"state", "done"}, {"saved_database", "/b/shop.sql"}}, "",
         "shop is restored from the backup. Today's database is in /b/shop.sql", false, ""},
        {"made", client::BackupJobKind::create, json{{"state", "done"}}, "", "shop is made from the backup.", false,
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const JobOutcome outcome = job_outcome_text(row.kind, "shop", row.status, row.error, EnglishLanguage);
        EXPECT_EQ(outcome.text, row.text);
        EXPECT_EQ(outcome.failed, row.failed);
        EXPECT_EQ(outcome.file, row.file);
    }
}

TEST(BackupModels, SummarisesBackupsAndPlaces)
{
    // "auto" drops PHP from the list, and "mariadb-11.4" is split into a name and a version.
    EXPECT_EQ(versions_summary(json{{"php", "auto"}, {"database", "mariadb-11.4"}, {"node", "22"}}),
              "MariaDB 11.4 \u00B7 Node.js 22");
    // "newest" and a bare "mariadb" give the name without a version. PHP comes first although json
    // sorts its keys, so the order is the function's own.
    EXPECT_EQ(versions_summary(json{{"php", "newest"}, {"database", "mariadb"}, {"python", "3.12"}}),
              "PHP \u00B7 MariaDB \u00B7 Python 3.12");
    BackupSummary summary;
    summary.name = "blog";
    summary.date = "2026-12-01";
    summary.versions = json{{"php", "8.3"}};
    summary.has_database = true;
    EXPECT_EQ(from_backup_description(summary, EnglishLanguage),
              "blog, backed up 2026-12-01 \u00B7 PHP 8.3 \u00B7 with its database");
    EXPECT_EQ(restore_backup_description(summary, EnglishLanguage), "Backed up 2026-12-01 \u00B7 with its database");
    EXPECT_EQ(new_project_place_text("/home/u/Zephrakon", "blog", EnglishLanguage),
              "It goes in /home/u/Zephrakon/blog and opens at blog.localhost.");
    // The trailing backslash serves as the separator: it isn't doubled, and no slash is added.
    EXPECT_EQ(new_project_place_text("C:\\Projects\\", "blog", EnglishLanguage),
              "It goes in C:\\Projects\\blog and opens at blog.localhost.");
    EXPECT_EQ(restore_dialog_texts("shop", "", EnglishLanguage).database_box, "");
    EXPECT_EQ(restore_dialog_texts("shop", "shop", EnglishLanguage).database_box, "Replace its database shop");
    EXPECT_EQ(from_backup_dialog_texts(EnglishLanguage).ok_button, "Create project");
}

TEST(BackupModels, AddsTheZipExtension)
{
    // The ending is matched whatever its case and then left as it is. It has to be last and
    // include the dot, so "zip" becomes "zip.zip".
    const std::pair<const char*, const char*> paths[] = {
        {"/b/site.ZIP", "/b/site.ZIP"}, {"/b/site.zip.bak", "/b/site.zip.bak.zip"}, {"zip", "zip.zip"}, {"", ".zip"}};
    for (const auto& [path, expected] : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(with_zip_extension(path), expected);
    }
}

}  // namespace
}  // namespace zephrakon::window
