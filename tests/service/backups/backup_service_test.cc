/*
 * Runs backups and restores through a real BackupService over the fixture's hooks, then checks the
 * zip, the folders, the job's status and what the database side was given. Jobs go on while the
 * test does: a test either waits for the end with finished(), or sets `dump_blocks` so that a job
 * stays in its dump until cancel() or stop() ends it. Fixture fields that a job may touch are set
 * and read under `lock`, which is let go before the service is called again.
 */
#include "service/backups/backup_service.h"

#include <fstream>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "core/backup/backup_manifest.h"
#include "core/backup/backup_seal.h"
#include "tests/service/backups/backup_fixture.h"
#include "tests/support/archive_builder.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_backups::BackupFixture;

// Being both the test and the fixture, it gives each test its own folders, registry and service,
// so job ids and limits don't carry over.
class BackupServiceTest : public ::testing::Test, public BackupFixture {
protected:
    // A project with files, a .env, vendor/, node_modules/ and a link out of the folder.
    fs::path make_shop()
    {
        // Comes first because it creates the folder the link is put in. Without its dependencies
        // and the link the project has three files: index.php, .env and composer.json.
        const fs::path folder = add_project("shop");
        temp.write("projects/shop/index.php", "<?php echo 1;");
        temp.write("projects/shop/.env", "DB_DATABASE=old\n");
        temp.write("projects/shop/composer.json", "{}");
        temp.write("projects/shop/vendor/autoload.php", "<?php");
        temp.write("projects/shop/node_modules/x/index.js", "1");
        temp.write("outside/secret.txt", "secret");
        fs::create_symlink(temp / "outside", folder / "outside-link");
        return folder;
    }

    // Gives the names in the order of this list, not of the zip, so results compare as plain
    // vectors. A member that isn't listed here goes unnoticed.
    std::vector<std::string> members(const fs::path& zip)
    {
        std::vector<std::string> names;
        for (const char* name : {"index.php", ".env", "composer.json", "vendor/autoload.php", "node_modules/x/index.js",
                                 "outside-link/secret.txt", ".zephrakon/database.sql", "zephrakon-backup.json"}) {
            // The result and the optional inside it must both hold something, so a failed read
            // counts as an absent member.
            const auto member = read_zip_member(zip, name, 1 << 20);
            if (member && *member)
                names.push_back(name);
        }
        return names;
    }
};

TEST_F(BackupServiceTest, ABackupPacksTheFilesTheDumpAndTheManifestWithoutDependenciesOrLinks)
{
    make_shop();
    const fs::path zip = temp / "backups/shop.zip";
    // With no list of folders to leave out, the service picks them itself: the manifest below
    // names vendor and node_modules.
    const auto id = service().backup({"shop", zip, true, std::nullopt});
    ASSERT_TRUE(id) << id.error();
    const json status = finished(*id);
    ASSERT_EQ(status["state"], "done") << status.dump();
    EXPECT_EQ(members(zip),
              (std::vector<std::string>{"index.php", ".env", "composer.json", ".zephrakon/database.sql",
                                        "zephrakon-backup.json"}));
    // Only the project's own files count; the dump and the manifest are in the zip but not in this
    // number.
    EXPECT_EQ(status["files"], 3);
    EXPECT_EQ(status["total_files"], 3);
    EXPECT_EQ(status["size"], fs::file_size(zip));
    EXPECT_EQ(status["database"], "saved");
    EXPECT_EQ(status["log"].back(), "Done");
    EXPECT_NE(std::find(status["log"].begin(), status["log"].end(), "Left out 1 links (they aren't followed)"),
              status["log"].end());
    const auto info = read_backup_info(zip);
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->left_out, (std::vector<std::string>{"vendor", "node_modules"}));
    EXPECT_TRUE(info->database);
    EXPECT_TRUE(backup_made_here(zip, *info, data));
    EXPECT_FALSE(fs::exists(temp / "backups/shop.zip.part"));
}

TEST_F(BackupServiceTest, RequestRefusals)
{
    const fs::path folder = make_shop();
    struct Row {
        const char* name;
        BackupRequest request;
        std::string code;
        std::string message;
    };
    // Each row gives the request, then the refusal's code and text. "sub/../b.zip" comes down to
    // b.zip in the shop folder although "sub" doesn't exist, and "Vendor" shows that the names are
    // matched by case.
    const Row rows[] = {
        {"relative",
         {"shop", "shop.zip", true, std::nullopt},
         "bad_params",
         "the backup is a .zip file, named with its full path"},
        {"unknown", {"blog", temp / "b.zip", true, std::nullopt}, "unknown_project", "there's no project called blog"},
        {"inside the project",
         {"shop", folder / "sub/../b.zip", true, std::nullopt},
         "bad_params",
         "the backup can't be saved inside the project's own folder"},
        {"capital V",
         {"shop", temp / "b.zip", true, std::vector<std::string>{"Vendor"}},
         "bad_params",
         "only vendor, node_modules and .venv can be left out"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto job = service().backup(row.request);
        // Stops the test if a job did start, since there would be no refusal to read below.
        ASSERT_FALSE(job);
        EXPECT_EQ(job.refusal().code, row.code);
        EXPECT_EQ(job.error(), row.message);
    }
}

TEST_F(BackupServiceTest, AtMostTwoJobsAndOnePerProject)
{
    make_shop();
    add_project("blog");
    add_project("wiki");
    {
        // Set before the first job starts, so that both dumps block and the two jobs are surely
        // still running when the third is asked for.
        std::lock_guard hold(lock);
        dump_blocks = true;
    }
    const auto first = service().backup({"shop", temp / "backups/a.zip", true, std::nullopt});
    ASSERT_TRUE(first) << first.error();
    const auto second = service().backup({"blog", temp / "backups/b.zip", true, std::nullopt});
    ASSERT_TRUE(second) << second.error();
    // A third project, so the refusal can only come from the limit of two jobs and not from the
    // one job per project.
    const auto third = service().backup({"wiki", temp / "backups/c.zip", true, std::nullopt});
    ASSERT_FALSE(third);
    EXPECT_EQ(third.refusal().code, "busy");
    EXPECT_EQ(third.error(), "two backups are already running; try again when one is done");
    temp.write("backups/any.zip",
               zephrakon::test::build_zip({{"zephrakon-backup.json", R"({"format": 1, "name": "shop"})"}}));
    // Both limits apply here, as two jobs run and one of them is shop's. The message shows that
    // the project's own job is reported first.
    const auto restore = service().restore({"shop", temp / "backups/any.zip", true, true, std::nullopt});
    ASSERT_FALSE(restore);
    EXPECT_EQ(restore.refusal().code, "busy");
    EXPECT_EQ(restore.error(), "shop is being backed up or restored; try again when that's done");

    EXPECT_TRUE(service().cancel(*first));
    const json cancelled = finished(*first);
    EXPECT_EQ(cancelled["state"], "cancelled");
    EXPECT_FALSE(fs::exists(temp / "backups/a.zip"));
    EXPECT_FALSE(fs::exists(temp / "backups/a.zip.part"));
    // The job has ended by now, so there is nothing left to cancel and the answer is false.
    EXPECT_FALSE(service().cancel(*first));

    // stop() flags the job still waiting in its dump and returns once it has ended.
    service().stop();
    // A job that stop() ended can still be asked for, while a new one is refused even though no
    // job runs any more.
    EXPECT_EQ(service().job(*second).value().state, "cancelled");
    const auto stopping = service().backup({"wiki", temp / "backups/c.zip", true, std::nullopt});
    ASSERT_FALSE(stopping);
    EXPECT_EQ(stopping.refusal().code, "stopping");
}

TEST_F(BackupServiceTest, AStatusThatWaitsIsTakenAsSoonAsTheJobEnds)
{
    make_shop();
    {
        std::lock_guard hold(lock);
        dump_blocks = true;
    }
    const auto id = service().backup({"shop", temp / "backups/a.zip", true, std::nullopt});
    ASSERT_TRUE(id) << id.error();
    // Without a wait the running job's status comes at once.
    EXPECT_EQ(service().job(*id).value().state, "running");

    std::mutex answer_lock;
    std::optional<BackupJobView> answer;
    std::thread waiting([&] {
        // Asked for outside `answer_lock`; otherwise the polling below would block for as long as
        // this call waits.
        auto status = service().job(*id, std::chrono::minutes(2));
        std::lock_guard hold(answer_lock);
        answer = std::move(status);
    });
    ASSERT_TRUE(service().cancel(*id));
    // Far sooner than the wait asked for: the job's end ends the wait.
    const bool answered = zephrakon::test::wait_until(
        [&] {
            std::lock_guard hold(answer_lock);
            return answer.has_value();
        },
        std::chrono::seconds(30));
    // Joined before the assertion, which would leave the test and destroy a thread still joinable,
    // ending the program. `answered` was settled earlier, so an answer that comes only after the
    // 30 seconds still fails.
    waiting.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answer.value().state, "cancelled");
}

TEST_F(BackupServiceTest, OnlyTheNewestFinishedJobsStay)
{
    make_shop();
    std::vector<std::int64_t> ids;
    for (int index = 0; index < 10; ++index) {
        // Waiting for each job keeps the next from being refused as busy. They all write the same
        // zip, so an existing backup is no obstacle.
        const auto id = service().backup({"shop", temp / "backups/shop.zip", false, std::nullopt});
        ASSERT_TRUE(id) << id.error();
        ASSERT_TRUE(finished(*id).is_object());
        ids.push_back(*id);
    }
    const auto newest = service().backup({"shop", temp / "backups/shop.zip", false, std::nullopt});
    ASSERT_TRUE(newest) << newest.error();
    // With ten jobs finished and an eleventh begun, the two oldest are forgotten and the third is
    // still known, which leaves room for eight finished ones, ids[2] to ids[9].
    EXPECT_FALSE(service().job(ids[0]));
    EXPECT_FALSE(service().job(ids[1]));
    EXPECT_TRUE(service().job(ids[2]));
}

TEST_F(BackupServiceTest, ARestoreBringsFilesAndDatabaseBackAndKeepsTodaysAside)
{
    const fs::path folder = make_shop();
    const fs::path zip = back_up("shop");
    ASSERT_FALSE(zip.empty());
    temp.write("projects/shop/index.php", "changed");
    temp.write("projects/shop/new.txt", "new");
    {
        std::lock_guard hold(lock);
        // Changed after the backup, so the two dumps differ: the zip holds "first rows", and the
        // copy saved by the restore holds "rows of today".
        today_database = "rows of today";
    }
    const auto id = service().restore({"shop", zip, true, true, false});
    ASSERT_TRUE(id) << id.error();
    const json status = finished(*id);
    ASSERT_EQ(status["state"], "done") << status.dump();
    EXPECT_FALSE(status.contains("error"));
    EXPECT_EQ(zephrakon::test::read_text(folder / "index.php"), "<?php echo 1;");
    EXPECT_FALSE(fs::exists(folder / "new.txt"));
    EXPECT_FALSE(fs::exists(folder / "vendor"));  // left out, and no install was asked for
    const fs::path aside = status["set_aside"].get<std::string>();
    EXPECT_EQ(zephrakon::test::read_text(aside / "new.txt"), "new");
    // The old folder is set aside next to the project's, and today's dump is saved next to the
    // zip.
    EXPECT_EQ(aside.parent_path(), folder.parent_path());
    const fs::path saved = status["saved_database"].get<std::string>();
    EXPECT_EQ(saved.parent_path(), zip.parent_path());
    EXPECT_EQ(zephrakon::test::read_text(saved), "INSERT INTO t VALUES ('rows of today');\n");
    std::lock_guard hold(lock);
    ASSERT_EQ(loaded.size(), 1u);
    // The service puts its own lines ahead of the dump, so the database is dropped and made anew
    // before the rows go in.
    EXPECT_EQ(loaded[0],
              "SET SESSION sql_mode='';\n"
              "DROP DATABASE IF EXISTS `shop`;\n"
              "CREATE DATABASE `shop` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n"
              "USE `shop`;\nINSERT INTO t VALUES ('first rows');\n");
    // The project is switched off once and on again once, in that order.
    EXPECT_EQ(switches, (std::vector<std::string>{"shop off", "shop on"}));
    // The backed-up .env said DB_DATABASE=old; the restore writes in the name that
    // get_database_login() gave.
    EXPECT_NE(zephrakon::test::read_text(folder / ".env").find("DB_DATABASE=shop\n"), std::string::npos);
}

}  // namespace
}  // namespace zephrakon::service
