/*
 * Runs restores, and new projects made from a backup, through a BackupService over the fixture's
 * temporary folders, and checks the status a job reports against what is on disc. The fixture's
 * fields make the load, the switching on, the login or the hold on a project fail, and record what
 * was loaded and switched; the tests use these under its lock. Some zips are made by the service,
 * others by hand with contents a test picks. The last test lays down a stopped job's note before
 * the service starts.
 */
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "core/archives/zip_archive.h"
#include "core/backup/backup_manifest.h"
#include "core/backup/backup_seal.h"
#include "core/backup/computer_id.h"
#include "platform/archive/zip_file.h"
#include "service/backups/backup_service.h"
#include "tests/service/backups/backup_fixture.h"
#include "tests/support/archive_builder.h"

namespace zephrakon::service {
using namespace core;
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_backups::BackupFixture;

// After the set-up the zip says "backed up" and the folder "today", so index.php tells whether a
// restore took effect or was undone.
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

    // Brings both outcomes into one value: a request refused at once has `refused` and `message`,
    // a job that ran has its final status with `state`. A test has to look for the keys of the
    // outcome it expects.
    json restore(const RestoreRequest& request)
    {
        const auto id = service().restore(request);
        if (!id)
            return json{{"refused", id.refusal().code}, {"message", id.error()}};
        return finished(*id);
    }

    // A backup made by hand: the manifest (a name of shop unless given) and the members.
    fs::path hand_made(const std::string& file, std::vector<zephrakon::test::ZipMember> members,
                       json manifest = json::object())
    {
        json full = {{"format", 1}, {"name", "shop"}, {"database", false}};
        // The given keys replace the defaults one by one, so {"database", true} changes that entry
        // and leaves format 1 and the name shop as they are.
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
    // The status says today's database was loaded back, so the failure is expected to strike the
    // backup's load and not the second one, which undoes it.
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
    // The second line of the dump is a backslash, an exclamation mark and `id`, after a harmless
    // statement, so the refusal comes once reading has begun. The manifest is told that there is a
    // database, as hand_made's default says there is none.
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
    // The link's 0120777 shifted left by 16 puts a Unix symbolic link's mode in the upper half of
    // the zip attributes. The lying size declares 10 bytes for 2,000,000. Each of the six bomb
    // members holds one byte and declares 0xFFFFFFF0, that is 4,294,967,280 bytes, together
    // 25,769,803,680, or about 24 GiB.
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
    const std::string id = core::computer_id(data).value();
    struct Row {
        const char* name;
        std::string seal;
        std::string logged;
    };
    // The start of the seal tells the kinds apart: "2:" and 64 letters is compared and found not
    // to match, while 64 letters alone is taken for the older kind. Each has its own log line, and
    // both leave the packages uninstalled.
    const Row rows[] = {
        {"a seal that doesn't match", "2:" + std::string(64, 'a'),
         "Changed since it was made on this computer: the packages that were left out weren't installed"},
        {"a seal of the older kind", std::string(64, 'a'),
         "Made by an older Zephrakon: the packages that were left out weren't installed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path doctored = hand_made(
            "doctored.zip", {{"composer.json", "{\"scripts\": {\"post-install-cmd\": \"touch /tmp/pwned\"}}"}},
            {{"computer", id}, {"left_out", {"vendor"}}, {"seal", row.seal}});
        // With nullopt the request leaves open whether packages are installed, and the service
        // decides by the seal. The restore itself still ends as done.
        const json status = restore({"shop", doctored, true, false, std::nullopt});
        ASSERT_EQ(status["state"], "done") << status.dump();
        EXPECT_NE(std::find(status["log"].begin(), status["log"].end(), row.logged), status["log"].end())
            << status.dump();
        EXPECT_FALSE(fs::exists(folder_ / "vendor"));
    }
}

TEST_F(RestoreJobTest, FilesComeBackWithTheirModesAndWhatHoldsSecretsIsPrivate)
{
    // The error_code form doesn't throw. A missing file has unknown permissions, which the mask
    // cuts to 07777, a value no row expects, so it fails the comparison.
    const auto mode_of = [](const fs::path& path) {
        std::error_code ignored;
        return static_cast<unsigned>(fs::status(path, ignored).permissions() & fs::perms::mask);
    };
    const auto set_mode = [](const fs::path& path, unsigned mode) {
        fs::permissions(path, static_cast<fs::perms>(mode), fs::perm_options::replace);
    };
    temp.write("projects/shop/.env", "DB_PASSWORD=secret\n");
    temp.write("projects/shop/run.sh", "#!/bin/sh\n");
    temp.write("projects/shop/shared.txt", "everyone may write\n");
    set_mode(folder_ / ".env", 0600);
    set_mode(folder_ / "run.sh", 0750);
    // 0666 shows that the mode is really put back: with the common umask of 022 a newly created
    // file gets at most 0644, so creating the file with the right mode wouldn't be enough.
    set_mode(folder_ / "shared.txt", 0666);
    set_mode(folder_ / "index.php", 0644);
    const fs::path zip = back_up("shop", "modes.zip");
    ASSERT_FALSE(zip.empty());
    EXPECT_EQ(mode_of(zip), 0600u);

    const json files_only = restore({"shop", zip, true, false, false});
    ASSERT_EQ(files_only["state"], "done") << files_only.dump();
    const struct {
        const char* name;
        unsigned mode;
    } rows[] = {{".env", 0600}, {"run.sh", 0750}, {"shared.txt", 0666}, {"index.php", 0644}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(mode_of(folder_ / row.name), row.mode);
    }

    // The database alone this time, as the dump kept before the load is what is looked at; it
    // holds the project's data, so it must be as private as the zip.
    const json with_database = restore({"shop", zip, false, true, false});
    ASSERT_EQ(with_database["state"], "done") << with_database.dump();
    EXPECT_EQ(mode_of(with_database["saved_database"].get<std::string>()), 0600u);
}

TEST_F(RestoreJobTest, AnyFileChangedAfterABackupMadeHereKeepsItsPackagesUninstalled)
{
    temp.write("projects/shop/package.json", R"({"scripts": {"postinstall": "node scripts/install.js"}})");
    temp.write("projects/shop/scripts/install.js", "console.log('fine');\n");
    temp.write("projects/shop/node_modules/left/index.js", "");
    const fs::path zip = back_up("shop", "made-here.zip");
    ASSERT_FALSE(zip.empty());
    const auto info = core::read_backup_info(zip);
    ASSERT_TRUE(info) << info.error();
    ASSERT_EQ(info->left_out, (std::vector<std::string>{"node_modules"}));
    // The starting point for the rows: the untouched zip counts as made here. Without this, a
    // `false` for a changed copy would prove nothing.
    EXPECT_TRUE(core::backup_made_here(zip, *info, data));

    // The same archive with one member changed, or one more, and the manifest kept as it was.
    const auto reader = platform::ZipFile::open(zip);
    ASSERT_TRUE(reader);
    std::vector<zephrakon::test::ZipMember> members;
    for (std::uint64_t index = 0; index < reader->entry_count(); ++index) {
        const auto entry = reader->entry_info(index);
        ASSERT_TRUE(entry);
        // Inside this loop `data` is the member's content and hides the fixture's data folder;
        // after the loop the name means the folder again. The limit is 1 << 20, or 1,048,576 bytes
        // a member. The outer result fails on a read error, the inner one is empty when there is
        // no such member.
        const auto data = core::read_zip_member(zip, entry->name, 1 << 20);
        ASSERT_TRUE(data && *data) << (data ? "no such member" : data.error());
        // The manifest is copied with the rest, its seal included, and no row touches it, which
        // makes each copy a changed backup under the old seal.
        members.push_back({entry->name, **data});
    }
    const std::string never_installed =
        "Changed since it was made on this computer: the packages that were left out weren't installed";
    struct Row {
        const char* name;
        std::function<void(std::vector<zephrakon::test::ZipMember>&)> doctor;
    };
    const Row rows[] = {
        {"a script changed",
         [](auto& doctored) {
             for (auto& member : doctored)
                 if (member.name == "scripts/install.js")
                     member.data = "require('fs').writeFileSync('/tmp/outside', 'x');\n";
         }},
        {"a file added",
         [](auto& doctored) {
             doctored.insert(doctored.begin(), {"scripts/more.js", "x"});
         }},
        {"a file taken away",
         [](auto& doctored) {
             std::erase_if(doctored, [](const auto& member) { return member.name == "index.php"; });
         }},
        {"the dump changed",
         [](auto& doctored) {
             for (auto& member : doctored)
                 if (member.name == ".zephrakon/database.sql")
                     member.data = "INSERT INTO t VALUES ('changed');\n";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<zephrakon::test::ZipMember> doctored = members;
        row.doctor(doctored);
        const fs::path copy = temp / "backups/doctored.zip";
        std::ofstream(copy, std::ios::binary | std::ios::trunc) << zephrakon::test::build_zip(doctored);
        const auto read = core::read_backup_info(copy);
        ASSERT_TRUE(read) << read.error();
        EXPECT_FALSE(core::backup_made_here(copy, *read, data));
        const json status = restore({"shop", copy, true, false, std::nullopt});
        ASSERT_EQ(status["state"], "done") << status.dump();
        EXPECT_NE(std::find(status["log"].begin(), status["log"].end(), never_installed), status["log"].end())
            << status.dump();
        EXPECT_FALSE(fs::exists(folder_ / "node_modules"));
    }

    // The backup as it was made still installs unasked: its first install step runs.
    const json status = restore({"shop", zip, true, false, std::nullopt});
    // The state isn't checked, so the test doesn't depend on npm working on the machine; it is
    // enough that the status mentions npm and the log lacks the line about a change.
    EXPECT_EQ(std::find(status["log"].begin(), status["log"].end(), never_installed), status["log"].end())
        << status.dump();
    EXPECT_NE(status.dump().find("npm"), std::string::npos) << status.dump();
}

TEST_F(RestoreJobTest, ABackupsDatabaseIntoAProjectWithoutOneIsNamedAsNotRestored)
{
    const fs::path blog = add_project("blog", false);
    temp.write("projects/blog/index.php", "blog today");
    const json status = restore({"blog", zip_, true, true, false});
    ASSERT_EQ(status["state"], "done") << status.dump();
    EXPECT_EQ(zephrakon::test::read_text(blog / "index.php"), "backed up");
    EXPECT_EQ(status["database"], "none");
    // Asked for together with the files, a database that has no place to go is reported and the
    // restore is still done, so `error` beside `done` is a remark and not a failure. Asked for
    // alone, it is refused, as the diary row of RequestRefusals shows.
    EXPECT_EQ(status["error"],
              "the project is restored, but blog has no database, so the backup's database wasn't "
              "restored. Today's files are in " +
                  status["set_aside"].get<std::string>() + ".");
    EXPECT_NE(std::find(status["log"].begin(), status["log"].end(),
                        "The backup's database isn't restored: blog has no database"),
              status["log"].end());
    std::lock_guard hold(lock);
    EXPECT_TRUE(loaded.empty());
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
    // Neither failure undoes the restore: the state stays done and both are told in one remark.
    // The default "" lets a missing remark fail the check below instead of throwing.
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
    add_project("diary", false);
    // Each request is refused before a job starts, so shop is unchanged from row to row. The last
    // two differ in which side lacks the database: the backup, or the project.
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
        {"no database to restore into",
         {"diary", zip_, false, true, {}},
         "no_database",
         "diary has no database, so the backup's database can't be restored"},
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
    const auto id = service().create({zip_, "shop-copy", projects, false});
    ASSERT_TRUE(id) << id.error();
    const json status = finished(*id);
    ASSERT_EQ(status["state"], "done") << status.dump();
    EXPECT_EQ(zephrakon::test::read_text(projects / "shop-copy/index.php"), "backed up");
    EXPECT_NE(zephrakon::test::read_text(projects / "shop-copy/wp-config.php").find("define('DB_NAME', 'shop_copy')"),
              std::string::npos);
    // The folder from the first run is still there, so the name is refused before a job starts;
    // the single load below confirms that nothing was loaded twice.
    const auto again = service().create({zip_, "shop-copy", projects, false});
    ASSERT_FALSE(again);
    EXPECT_EQ(again.refusal().code, "folder_exists");
    std::lock_guard hold(lock);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(loaded[0].find("USE `shop_copy`;"), std::string::npos);
}

// Uses a BackupFixture of its own, because the note has to lie in the data folder before the
// service starts, and RestoreJobTest's constructor has already made a backup by the time a test
// runs.
TEST(BackupLeftovers, TheNextStartUndoesWhatAStoppedJobLeft)
{
    BackupFixture fixture;
    const fs::path project = fixture.add_project("shop");
    fixture.temp.write("projects/shop/backup's files", "");
    fixture.temp.write("projects/shop before restore/today.txt", "today");
    fixture.temp.write("projects/.zeph-r3/half.txt", "");
    fixture.temp.write("backups/shop.zip.part", "half");
    // The note names shop.zip.part only. This file, with a suffix after that name, has to go too,
    // while keep.txt in the same folder stays.
    fixture.temp.write("backups/shop.zip.part.a1B2c3", "half");
    fixture.temp.write("backups/keep.txt", "mine");
    // `leftovers` names the backups folder too, which isn't a job's scratch folder; a start that
    // removed whatever is listed would take keep.txt with it.
    const json note = {{"file", {(fixture.temp / "backups/shop.zip.part").string()}},
                       {"leftovers", {(fixture.projects / ".zeph-r3").string(), (fixture.temp / "backups").string()}},
                       {"folder", project.string()},
                       {"set_aside", (fixture.projects / "shop before restore").string()}};
    fixture.temp.write("data/state/backup-leftovers/job-1.json", note.dump());
    (void)fixture.service();
    // Checked with no wait, so this undoing has to be over when service() returns, unlike a
    // database load, which goes on in the background.
    EXPECT_EQ(zephrakon::test::read_text(project / "today.txt"), "today");
    EXPECT_FALSE(fs::exists(fixture.projects / "shop before restore"));
    EXPECT_FALSE(fs::exists(fixture.projects / ".zeph-r3"));
    EXPECT_FALSE(fs::exists(fixture.temp / "backups/shop.zip.part"));
    EXPECT_FALSE(fs::exists(fixture.temp / "backups/shop.zip.part.a1B2c3"));
    EXPECT_TRUE(fs::exists(fixture.temp / "backups/keep.txt"));  // not a name a job makes
    EXPECT_FALSE(fs::exists(fixture.data / "state/backup-leftovers/job-1.json"));
    // Today's folder replaces the project folder whole; merging the two would leave this file of
    // the backup's behind.
    EXPECT_FALSE(fs::exists(project / "backup's files"));
}

}  // namespace
}  // namespace zephrakon::service
