// A service ended in the middle of a restore or of a new project from a backup: the next service
// over the same data folder puts the project back as it was before the job (or as the job made
// it) and removes what the job left. An end is simulated by leaving the job's note behind.
#include <algorithm>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "service/backups/backup_leftovers.h"
#include "service/backups/backup_service.h"
#include "tests/service/backups/backup_fixture.h"
#include "tests/support/wait_until.h"

namespace zephrakon::service {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test_backups::BackupFixture;
using zephrakon::test::read_text;

// Shop is backed up with "backed up" in its index.php and then changed to "today", so the file's
// text shows which side the next start left in place. A test lays down a job's note, starts a
// second service over the same data folder, and reads what the fixture recorded of loads, switches
// and log lines.
class InterruptedJobTest : public ::testing::Test, public BackupFixture {
protected:
    InterruptedJobTest()
    {
        folder_ = add_project("shop");
        temp.write("projects/shop/index.php", "backed up");
        // The backup has to be made between the two writes; made after the second, the zip and the
        // folder would hold the same text and index.php couldn't tell them apart.
        zip_ = back_up("shop");
        temp.write("projects/shop/index.php", "today");
        kept_ = temp.write("backups/shop before restore.sql", "INSERT INTO t VALUES ('today');\n");
    }

    fs::path notes() const { return data / "state/backup-leftovers"; }

    // The note as a job leaves it when the service is killed once `steps` have run.
    void killed_after(const std::function<void(LeftoverNote&)>& steps)
    {
        // The note's text is copied while the LeftoverNote lives and written back after its scope
        // closes, so the file on disc ends up as the steps left it, whatever the object's own end
        // does to it.
        std::vector<std::pair<fs::path, std::string>> left;
        {
            LeftoverNote note(data);
            steps(note);
            for (const auto& entry : fs::directory_iterator(notes()))
                left.emplace_back(entry.path(), read_text(entry.path()));
        }
        for (const auto& [file, text] : left)
            std::ofstream(file, std::ios::binary) << text;
    }

    // The note exactly as the job had written it when its first load began.
    void note_at_first_load(std::string& text)
    {
        // The hook keeps a reference to the caller's string, so the string must outlive the hook;
        // the callers set before_load back to nullptr once the job has finished.
        before_load = [this, &text] {
            // Only the first load counts. A later one could find a note that has moved on, and
            // would overwrite the text of the moment wanted here.
            if (!text.empty())
                return;
            for (const auto& entry : fs::directory_iterator(notes()))
                text = read_text(entry.path());
        };
    }

    // The next start: a new service over the same data folder, until it has finished the notes.
    // The service stays, so that tests can look at what it refuses.
    bool next_start()
    {
        next_ = std::make_unique<BackupService>(data, hooks());
        next_->finish_interrupted_jobs();
        // finish_interrupted_jobs can return while a load is still going on, so the end is read
        // from the notes folder becoming empty. After 20 seconds the answer is false, and the
        // callers stop on it.
        return zephrakon::test::wait_until([&] { return fs::is_empty(notes()); }, std::chrono::seconds(20));
    }

    // The projects folder's entries, sorted.
    std::vector<std::string> project_entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(projects))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no set order, so the names are sorted before a comparison with a
        // fixed list. Hidden names are in it too: a scratch folder such as .zeph-r4 left behind
        // makes the comparison fail.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
    fs::path zip_;
    fs::path kept_;
    std::unique_ptr<BackupService> next_;
};

// The backup's files in the project folder, today's moved aside: as a restore leaves them from the
// moment it put the files in place.
void place_backup_files(const fs::path& folder, const fs::path& aside)
{
    // The rename comes first, as it frees the name for the new folder. It needs `aside` to be
    // absent or empty, which is why the table's loop removes that folder before each row.
    fs::rename(folder, aside);
    fs::create_directories(folder);
    std::ofstream(folder / "index.php", std::ios::binary) << "backed up";
}

// The restore runs to its end for real, which gives a real dump, a real set-aside folder and a
// real note. Then the note from the moment of the load is put back, so the next start takes the
// job for one that was cut off there.
TEST_F(InterruptedJobTest, ARestoreKilledWhileItLoadsIsRolledBackAtTheNextStart)
{
    std::string note_at_load;
    note_at_first_load(note_at_load);
    const auto id = service().restore({"shop", zip_, true, true, false});
    ASSERT_TRUE(id) << id.error();
    const json status = finished(*id);
    ASSERT_EQ(status["state"], "done") << status.dump();
    before_load = nullptr;
    ASSERT_FALSE(note_at_load.empty());
    // The restore's end left the state of a kill during the load: the backup's files in place,
    // today's aside, today's database kept.
    const fs::path aside = status["set_aside"].get<std::string>();
    const fs::path saved = status["saved_database"].get<std::string>();
    temp.write("data/state/backup-leftovers/job-7.json", note_at_load);
    {
        std::lock_guard hold(lock);
        loaded.clear();
        switches.clear();
    }

    ASSERT_TRUE(next_start());
    EXPECT_EQ(read_text(folder_ / "index.php"), "today");
    EXPECT_FALSE(fs::exists(aside));
    EXPECT_EQ(project_entries(), (std::vector<std::string>{"shop"}));
    EXPECT_TRUE(fs::exists(saved));
    std::lock_guard hold(lock);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(loaded[0].find("INSERT INTO t VALUES ('first rows');"), std::string::npos) << loaded[0];
    EXPECT_EQ(switches, (std::vector<std::string>{"shop on"}));
    EXPECT_EQ(
        logged,
        (std::vector<std::string>{"Zephrakon was stopped while it loaded shop's database from a backup: its database "
                                  "before the restore was loaded back from " +
                                      saved.string(),
                                  "shop is switched on again after its restore was stopped"}));
}

// Each row replays the note's steps up to one moment of a restore and lays out the project folder
// as it was then. Two things decide the outcome: today's dump is loaded back where set_loading was
// noted without set_restored, and the project is switched on where set_switched_off was noted and
// its folder remains.
TEST_F(InterruptedJobTest, EachKillPointOfARestore)
{
    const fs::path aside = projects / "shop before restore";
    enum class Files { today, aside, into_empty };  // what the project folder held at the kill
    struct Row {
        const char* name;
        Files files;
        std::function<void(LeftoverNote&)> steps;
        bool loads_back;                   // today's dump is loaded back
        const char* index;                 // the project's index.php afterwards
        std::vector<std::string> entries;  // the projects folder afterwards
        std::vector<std::string> switches;
    };
    const auto off_and_saved = [&](LeftoverNote& note) {
        note.set_switched_off("shop");
        note.set_saved_database("shop", kept_);
    };
    const Row rows[] = {
        {"while unpacking",
         Files::today,
         [&](LeftoverNote& note) {
             temp.write("projects/.zeph-r4/index.php", "backed up");
             note.add_scratch_folder(projects / ".zeph-r4");
         },
         false,
         "today",
         {"shop"},
         {}},
        {"once the project is off",
         Files::today,
         [&](LeftoverNote& note) {
             // Noted but not on disc in this row: a scratch folder that is already gone must not
             // get in the way of switching the project on.
             note.add_scratch_folder(projects / ".zeph-r4");
             note.set_switched_off("shop");
         },
         false,
         "today",
         {"shop"},
         {"shop on"}},
        {"once today's database is kept", Files::today, off_and_saved, false, "today", {"shop"}, {"shop on"}},
        {"once today's files are aside",
         Files::aside,
         [&](LeftoverNote& note) {
             off_and_saved(note);
             note.set_moved_aside(folder_, aside);
         },
         false,
         "today",
         {"shop"},
         {"shop on"}},
        {"while the database loads",
         Files::aside,
         [&](LeftoverNote& note) {
             off_and_saved(note);
             note.set_moved_aside(folder_, aside);
             note.set_loading();
         },
         true,
         "today",
         {"shop"},
         {"shop on"}},
        // As the job's own roll-back: the folder that was empty goes, and a project without its
        // folder isn't switched on.
        {"into an empty project folder, while the database loads",
         Files::into_empty,
         [&](LeftoverNote& note) {
             off_and_saved(note);
             note.set_files_placed(folder_);
             note.set_loading();
         },
         true,
         "",
         {},
         {}},
        {"a database-only restore while the database loads",
         Files::today,
         [&](LeftoverNote& note) {
             off_and_saved(note);
             note.set_loading();
         },
         true,
         "today",
         {"shop"},
         {"shop on"}},
        {"a project that was off, while the database loads",
         Files::today,
         [&](LeftoverNote& note) {
             // set_switched_off is left out, as the job found the project off; hence no switch is
             // expected, though the database is still loaded back.
             note.set_saved_database("shop", kept_);
             note.set_loading();
         },
         true,
         "today",
         {"shop"},
         {}},
        {"once the restore is made",
         Files::aside,
         [&](LeftoverNote& note) {
             off_and_saved(note);
             note.set_moved_aside(folder_, aside);
             note.set_loading();
             // From this step on the restore counts as done. The same note without it would load
             // today's dump back and undo the files; with it the backup's files stay, today's stay
             // aside, and only switching on is left.
             note.set_restored(true);
             note.set_settings_written();
         },
         false,
         "backed up",
         {"shop", "shop before restore"},
         {"shop on"}},
        {"once the restore into an empty folder is made",
         Files::into_empty,
         [&](LeftoverNote& note) {
             off_and_saved(note);
             note.set_files_placed(folder_);
             note.set_loading();
             note.set_restored(true);
             note.set_settings_written();
         },
         false,
         "backed up",
         {"shop"},
         {"shop on"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both folders go because a row can leave either behind: the row for a finished restore
        // ends with "shop before restore" still there, and the next row expects shop alone.
        fs::remove_all(folder_);
        fs::remove_all(aside);
        temp.write("projects/shop/index.php", row.files == Files::into_empty ? "backed up" : "today");
        if (row.files == Files::aside)
            place_backup_files(folder_, aside);
        killed_after(row.steps);
        {
            std::lock_guard hold(lock);
            loaded.clear();
            switches.clear();
        }
        ASSERT_TRUE(next_start());
        EXPECT_EQ(read_text(folder_ / "index.php"), row.index);
        EXPECT_EQ(project_entries(), row.entries);
        EXPECT_TRUE(fs::exists(kept_));
        std::lock_guard hold(lock);
        EXPECT_EQ(loaded.size(), row.loads_back ? 1u : 0u);
        // A failed EXPECT doesn't end the test, so loaded[0] is read only when there is one.
        if (row.loads_back && !loaded.empty()) {
            EXPECT_NE(loaded[0].find("INSERT INTO t VALUES ('today');"), std::string::npos) << loaded[0];
        }
        EXPECT_EQ(switches, row.switches);
    }
}

// Killed once the restore was made but before the project's login was written into its settings
// files: the next start writes it, and it isn't written again once it was.
TEST_F(InterruptedJobTest, ARestoreKilledBeforeItsSettingsFilesAreWrittenGetsThemAtTheNextStart)
{
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "once written" : "before they are written");
        // Written anew in each turn: the first turn ends with the new login in the file, and the
        // second could then not show that the file is left alone.
        temp.write("projects/shop/.env", "DB_DATABASE=old\nDB_PASSWORD=from-the-backup\n");
        killed_after([&](LeftoverNote& note) {
            note.set_switched_off("shop");
            note.set_saved_database("shop", kept_);
            note.set_loading();
            note.set_restored(true);
            if (written)
                note.set_settings_written();
        });
        {
            std::lock_guard hold(lock);
            loaded.clear();
            logged.clear();
        }
        ASSERT_TRUE(next_start());
        const std::string env = read_text(folder_ / ".env");
        EXPECT_EQ(env.find("DB_PASSWORD=new-secret") != std::string::npos, !written) << env;
        std::lock_guard hold(lock);
        EXPECT_EQ(loaded.size(), 0u);
        const std::string settings_line =
            "Zephrakon was stopped after it restored shop, before its settings files held its login: they do now";
        EXPECT_EQ(std::count(logged.begin(), logged.end(), settings_line), written ? 0 : 1);
    }
}

// One note, of a job killed during the load, meets three obstacles. A failure in one step doesn't
// stop the next: shop is switched on even when its database couldn't be loaded back. Only a
// project that is gone ends the work at once.
TEST_F(InterruptedJobTest, WhatCantBeFinishedIsLogged)
{
    struct Row {
        const char* name;
        // Runs with the lock held, after the failures set by the row before were reset, so it can
        // change the fixture's fields directly and must not take the lock again.
        std::function<void()> arrange;
        std::vector<std::string> logged;
    };
    const Row rows[] = {
        {"today's database can't be loaded back",
         [&] { load_failure = "ERROR 2002: can't connect"; },
         {"Zephrakon was stopped while it loaded shop's database from a backup, and its database before the "
          "restore couldn't be loaded back (ERROR 2002: can't connect): it is kept in " +
              kept_.string(),
          "shop is switched on again after its restore was stopped"}},
        {"the project can't be switched on",
         [&] { switch_on_failure = "nginx didn't reload"; },
         {"Zephrakon was stopped while it loaded shop's database from a backup: its database before the restore "
          "was loaded back from " +
              kept_.string(),
          "shop couldn't be switched on again after its restore was stopped: nginx didn't reload"}},
        {"the project is gone",
         [&] { registered.clear(); },
         {"Zephrakon was stopped while it restored shop, which is no longer a project: nothing more was done; its "
          "database before the restore is kept in " +
          kept_.string()}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        killed_after([&](LeftoverNote& note) {
            note.set_switched_off("shop");
            note.set_saved_database("shop", kept_);
            note.set_loading();
        });
        if (registered.empty())
            add_project("shop");
        {
            std::lock_guard hold(lock);
            logged.clear();
            switches.clear();
            load_failure.reset();
            switch_on_failure.reset();
            row.arrange();
        }
        // The notes folder has to become empty here too: a step that failed is logged and given
        // up, not kept for another start.
        ASSERT_TRUE(next_start());
        std::lock_guard hold(lock);
        EXPECT_EQ(logged, row.logged);
        EXPECT_TRUE(fs::exists(kept_));
    }
}

TEST_F(InterruptedJobTest, NoJobStartsForTheProjectWhileItIsFinishedAndAStopLeavesTheNoteForTheNextStart)
{
    killed_after([&](LeftoverNote& note) {
        note.set_switched_off("shop");
        note.set_saved_database("shop", kept_);
        note.set_loading();
    });
    {
        std::lock_guard hold(lock);
        load_blocks = true;
    }
    BackupService next(data, hooks());
    next.finish_interrupted_jobs();
    {
        std::unique_lock hold(lock);
        // The load has to be under way before the calls below, so that the refusal and the stop
        // are met in the middle of it and not before it began.
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(20), [&] { return loads_waiting == 1; }));
    }
    const auto busy = next.restore({"shop", zip_, true, true, false});
    ASSERT_FALSE(busy);
    EXPECT_EQ(busy.refusal().code, "busy");
    EXPECT_EQ(busy.error(), "shop is being backed up or restored; try again when that's done");
    add_project("blog");
    const auto other = next.backup({"blog", temp / "backups/blog.zip", true, std::nullopt});
    EXPECT_TRUE(other) << (other ? "" : other.error());
    // load_blocks is never set back, so stop() itself has to end the waiting load. The records are
    // read after it returns.
    next.stop();
    std::lock_guard hold(lock);
    EXPECT_TRUE(switches.empty());  // the rest waits for the next start as well
    // A stopped job differs from one that failed: its note stays, so a later start can begin the
    // load afresh.
    EXPECT_FALSE(fs::is_empty(notes()));
    EXPECT_EQ(logged,
              (std::vector<std::string>{"Loading shop's database back from " + kept_.string() +
                                        " was stopped; the next start does it again"}));
}

// There is no earlier database to go back to, so a new project is carried forward: the next start
// loads the backup's dump again and keeps the files.
TEST_F(InterruptedJobTest, ANewProjectKilledWhileItsDatabaseLoadsGetsItAtTheNextStart)
{
    std::string note_at_load;
    note_at_first_load(note_at_load);
    const auto id = service().create({zip_, "shop-copy", projects, false});
    ASSERT_TRUE(id) << id.error();
    ASSERT_EQ(finished(*id)["state"], "done");
    before_load = nullptr;
    ASSERT_FALSE(note_at_load.empty());
    temp.write("data/state/backup-leftovers/job-3.json", note_at_load);
    {
        std::lock_guard hold(lock);
        loaded.clear();
    }

    ASSERT_TRUE(next_start());
    EXPECT_EQ(read_text(projects / "shop-copy/index.php"), "backed up");
    std::lock_guard hold(lock);
    ASSERT_EQ(loaded.size(), 1u);
    // The dump is loaded under the new project's database name: shop-copy becomes shop_copy, with
    // the hyphen turned into an underscore.
    EXPECT_NE(loaded[0].find("USE `shop_copy`;"), std::string::npos) << loaded[0];
    EXPECT_EQ(logged,
              (std::vector<std::string>{
                  "Zephrakon was stopped while it made shop-copy from a backup: its database is loaded now"}));
}

// Whether the project was registered splits the cases. Unregistered, its folder is removed and
// nothing is loaded or switched; registered, its folder stays, its database is loaded unless
// set_loaded was noted, and it is switched on if it wasn't.
TEST_F(InterruptedJobTest, EachKillPointOfANewProjectFromABackup)
{
    const fs::path target = projects / "shop-copy";
    struct Row {
        const char* name;
        bool registered;
        bool on;
        bool loaded;
        bool folder_stays;
        std::size_t loads;
        std::vector<std::string> switches;
    };
    const Row rows[] = {
        {"before it is added", false, false, false, false, 0, {}},
        {"once added, before it is switched on", true, false, false, true, 1, {"shop-copy on"}},
        {"while its database loads", true, true, false, true, 1, {}},
        {"once its database is loaded", true, true, true, true, 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        temp.write("projects/shop-copy/index.php", "backed up");
        // The copied .env still names the source's database, shop. A row that loads must end with
        // shop_copy in it, so the next start has to write the settings as well.
        temp.write("projects/shop-copy/.env", "DB_DATABASE=shop\n");
        killed_after([&](LeftoverNote& note) {
            note.add_scratch_folder(projects / ".zeph-r2");
            note.set_new_project("shop-copy", target, zip_);
            if (row.loaded)
                note.set_loaded();
        });
        {
            std::lock_guard hold(lock);
            std::erase_if(registered, [](const BackupProject& project) { return project.name == "shop-copy"; });
            if (row.registered)
                registered.push_back({"shop-copy", target, row.on, true, "shop_copy"});
            loaded.clear();
            switches.clear();
        }
        ASSERT_TRUE(next_start());
        EXPECT_EQ(fs::exists(target), row.folder_stays);
        std::lock_guard hold(lock);
        ASSERT_EQ(loaded.size(), row.loads);
        if (row.loads == 1) {
            EXPECT_NE(loaded[0].find("USE `shop_copy`;"), std::string::npos) << loaded[0];
            EXPECT_NE(read_text(target / ".env").find("DB_DATABASE=shop_copy"), std::string::npos);
        }
        EXPECT_EQ(switches, row.switches);
    }
}

}  // namespace
}  // namespace zephrakon::service
