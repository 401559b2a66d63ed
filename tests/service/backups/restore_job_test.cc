#include <fstream>

#include <gtest/gtest.h>

#include "core/backup/backup_manifest.h"
#include "core/backup/computer_id.h"
#include "service/backups/backup_service.h"
#include "tests/service/backups/backup_fixture.h"
#include "tests/support/archive_builder.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_backups::BackupFixture;

class RestoreJobTest : public ::testing::Test, public BackupFixture {
protected:
    RestoreJobTest()
    {
        folder_ = add_project("shop");
        temp.write("projects/shop/index.php", "backed up");
        temp.write("projects/shop/wp-config.php",
                   "<?php define('DB_NAME', 'a'); define('DB_USER', 'b'); "
                   "define('DB_PASSWORD', 'c'); define('DB_HOST', 'd');\n");
        zip_ = back_up("shop");
        temp.write("projects/shop/index.php", "today");
    }

    json restore(const RestoreRequest& request)
    {
        ServiceRefusal refusal;
        const auto id = service().restore(request, refusal);
        if (!id)
            return json{{"refused", refusal.code}, {"message", refusal.message}};
        return finished(*id);
    }

    // A backup made by hand: the manifest (a name of shop unless given) and the members.
    fs::path hand_made(const std::string& file, std::vector<zephrakon::test::ZipMember> members,
                       json manifest = json::object())
    {
        json full = {{"format", 1}, {"name", "shop"}, {"database", false}};
        for (const auto& [key, value] : manifest.items())
            full[key] = value;
        members.push_back({"zephrakon-backup.json", full.dump()});
        const fs::path path = temp / "backups" / file;
        std::ofstream(path, std::ios::binary) << zephrakon::test::build_zip(members);
        return path;
    }

    fs::path folder_;
    fs::path zip_;
};

TEST_F(RestoreJobTest, AFailedLoadRollsFilesAndDatabaseBack)
{
    ASSERT_FALSE(zip_.empty());
    {
        std::lock_guard hold(lock);
        load_failure = "ERROR 1064 at line 4";
        today_database = "today's";
    }
    const json status = restore({"shop", zip_, true, true, false});
    ASSERT_EQ(status["state"], "failed");
    const std::string saved = status["saved_database"];
    EXPECT_EQ(status["error"],
              "the database couldn't be loaded from the backup: ERROR 1064 at line 4. Today's files "
              "are back in place. Today's database was loaded back. Today's files are where they "
              "were. Today's database is kept in " +
                  saved + ", and is still the project's.");
    EXPECT_EQ(zephrakon::test::read_text(folder_ / "index.php"), "today");
    EXPECT_FALSE(status.contains("set_aside"));
    std::lock_guard hold(lock);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_NE(loaded[1].find("INSERT INTO t VALUES ('today's');"), std::string::npos);
    EXPECT_EQ(switches, (std::vector<std::string>{"shop off", "shop on"}));
}

TEST_F(RestoreJobTest, ADumpWithClientCommandsIsRefusedAndNothingChanges)
{
    const fs::path bad = hand_made(
        "bad.zip", {{"index.php", "bad"}, {".zephrakon/database.sql", "SELECT 1;\n\\! id\n"}}, {{"database", true}});
    const json status = restore({"shop", bad, true, true, false});
    ASSERT_EQ(status["state"], "failed");
    // The dump is refused while it streams: the server never saw it, so there is nothing to load back.
    const std::string saved = status["saved_database"];
    EXPECT_EQ(status["error"],
              "the database couldn't be loaded from the backup: its database.sql holds a command for the mariadb "
              "program itself (\\!), which Zephrakon doesn't run. Today's files are back in place. Nothing of it was "
              "loaded, so today's database wasn't touched. Today's files are where they were. Today's database is "
              "kept in " +
                  saved + ", and is still the project's.");
    EXPECT_EQ(zephrakon::test::read_text(folder_ / "index.php"), "today");
    std::lock_guard hold(lock);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(RestoreJobTest, HostileBackupsChangeNothing)
{
    const std::string big(2000000, 'a');
    struct Row {
        const char* name;
        std::vector<zephrakon::test::ZipMember> members;
    };
    const Row rows[] = {
        {"a parent path", {{"../escaped.txt", "x"}}},
        {"an absolute path", {{"/tmp/escaped.txt", "x"}}},
        {"a link", {{"link", "/etc/passwd", false, std::nullopt, std::nullopt, 0x031E, 0120777u << 16}}},
        {"a lying size", {{"index.php", big, true, 10}}},
        {"a bomb",
         {{"b1", "x", true, 0xFFFFFFF0u},
          {"b2", "x", true, 0xFFFFFFF0u},
          {"b3", "x", true, 0xFFFFFFF0u},
          {"b4", "x", true, 0xFFFFFFF0u},
          {"b5", "x", true, 0xFFFFFFF0u},
          {"b6", "x", true, 0xFFFFFFF0u}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const json status = restore({"shop", hand_made("hostile.zip", row.members), true, false, false});
        EXPECT_EQ(status["state"], "failed");
        EXPECT_TRUE(status["error"].get<std::string>().starts_with("the backup can't be unpacked: ")) << status.dump();
        EXPECT_EQ(zephrakon::test::read_text(folder_ / "index.php"), "today");
        EXPECT_FALSE(fs::exists(temp / "backups/escaped.txt"));
        EXPECT_FALSE(fs::exists(temp / "projects/escaped.txt"));
        EXPECT_FALSE(fs::exists("/tmp/escaped.txt"));
    }
}

TEST_F(RestoreJobTest, ADoctoredMadeHereDoesNotInstall)
{
    // The computer id is this computer's, but the seal doesn't match: nothing is installed.
    std::string error;
    const std::string id = core::computer_id(data, error).value();
    const fs::path doctored =
        hand_made("doctored.zip", {{"composer.json", "{\"scripts\": {\"post-install-cmd\": \"touch /tmp/pwned\"}}"}},
                  {{"computer", id}, {"left_out", {"vendor"}}, {"seal", std::string(64, 'a')}});
    const json status = restore({"shop", doctored, true, false, std::nullopt});
    ASSERT_EQ(status["state"], "done") << status.dump();
    EXPECT_NE(std::find(status["log"].begin(), status["log"].end(),
                        "Made on another computer: the packages that were left out weren't installed"),
              status["log"].end());
    EXPECT_FALSE(fs::exists(folder_ / "vendor"));
}

TEST_F(RestoreJobTest, HoldsOfARenameOrRemovalAreRespected)
{
    {
        std::lock_guard hold(lock);
        hold_refused = true;
    }
    const json status = restore({"shop", zip_, true, true, false});
    EXPECT_EQ(status["refused"], "busy");
    EXPECT_EQ(status["message"], "shop is being renamed or removed just now; try again in a moment");
    EXPECT_EQ(zephrakon::test::read_text(folder_ / "index.php"), "today");
}

TEST_F(RestoreJobTest, WhatCouldntBeFinishedIsInTheNotes)
{
    {
        std::lock_guard hold(lock);
        switch_on_failure = "nginx didn't reload";
        login_fails = true;
    }
    const json status = restore({"shop", zip_, true, true, false});
    ASSERT_EQ(status["state"], "done") << status.dump();
    const std::string error = status.value("error", "");
    EXPECT_TRUE(error.starts_with("the project is restored, but its database settings weren't updated (the server "
                                  "didn't start); shop couldn't be switched on again (nginx didn't reload)."))
        << error;
}

TEST_F(RestoreJobTest, RequestRefusals)
{
    const fs::path no_database = hand_made("files.zip", {{"a.txt", "a"}});
    struct Row {
        const char* name;
        RestoreRequest request;
        std::string code;
        std::string message;
    };
    const Row rows[] = {
        {"missing file",
         {"shop", temp / "backups/none.zip", true, true, {}},
         "bad_params",
         "the backup must be an existing .zip file, named with its full path"},
        {"nothing asked",
         {"shop", zip_, false, false, {}},
         "bad_params",
         "there's nothing to restore: neither its files nor its database was asked for"},
        {"unknown project", {"blog", zip_, true, true, {}}, "unknown_project", "there's no project called blog"},
        {"no database to restore",
         {"shop", no_database, false, true, {}},
         "no_database",
         "this backup has no database to restore"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const json status = restore(row.request);
        EXPECT_EQ(status["refused"], row.code);
        EXPECT_EQ(status["message"], row.message);
    }
}

TEST_F(RestoreJobTest, ANewProjectFromABackup)
{
    ServiceRefusal refusal;
    const auto id = service().create({zip_, "shop-copy", projects, false}, refusal);
    ASSERT_TRUE(id) << refusal.message;
    const json status = finished(*id);
    ASSERT_EQ(status["state"], "done") << status.dump();
    EXPECT_EQ(zephrakon::test::read_text(projects / "shop-copy/index.php"), "backed up");
    EXPECT_NE(zephrakon::test::read_text(projects / "shop-copy/wp-config.php").find("define('DB_NAME', 'shop_copy')"),
              std::string::npos);
    EXPECT_EQ(service().create({zip_, "shop-copy", projects, false}, refusal), std::nullopt);
    EXPECT_EQ(refusal.code, "folder_exists");
    std::lock_guard hold(lock);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(loaded[0].find("USE `shop_copy`;"), std::string::npos);
}

TEST(BackupLeftovers, TheNextStartUndoesWhatAStoppedJobLeft)
{
    BackupFixture fixture;
    const fs::path project = fixture.add_project("shop");
    fixture.temp.write("projects/shop/backup's files", "");
    fixture.temp.write("projects/shop before restore/today.txt", "today");
    fixture.temp.write("projects/.zeph-r3/half.txt", "");
    fixture.temp.write("backups/shop.zip.part", "half");
    fixture.temp.write("backups/shop.zip.part.a1B2c3", "half");
    fixture.temp.write("backups/keep.txt", "mine");
    const json note = {{"file", {(fixture.temp / "backups/shop.zip.part").string()}},
                       {"leftovers", {(fixture.projects / ".zeph-r3").string(), (fixture.temp / "backups").string()}},
                       {"folder", project.string()},
                       {"set_aside", (fixture.projects / "shop before restore").string()}};
    fixture.temp.write("data/state/backup-leftovers/job-1.json", note.dump());
    (void)fixture.service();
    EXPECT_EQ(zephrakon::test::read_text(project / "today.txt"), "today");
    EXPECT_FALSE(fs::exists(fixture.projects / "shop before restore"));
    EXPECT_FALSE(fs::exists(fixture.projects / ".zeph-r3"));
    EXPECT_FALSE(fs::exists(fixture.temp / "backups/shop.zip.part"));
    EXPECT_FALSE(fs::exists(fixture.temp / "backups/shop.zip.part.a1B2c3"));
    EXPECT_TRUE(fs::exists(fixture.temp / "backups/keep.txt"));  // not a name a job makes
    EXPECT_FALSE(fs::exists(fixture.data / "state/backup-leftovers/job-1.json"));
    EXPECT_FALSE(fs::exists(project / "backup's files"));
}

}  // namespace
}  // namespace zephrakon::service
