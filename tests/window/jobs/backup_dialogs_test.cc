/*
 * Checks the questions for backing up a project, restoring one and making a new one from a backup,
 * without a screen. The templates are compared by their item ids. The dialog procedures run
 * against a fake host: a test prepares the state, sends WM_INITDIALOG to fill the items, changes
 * some, sends WM_COMMAND as a click or an edit would, and then reads the items, the host's result
 * and the state's answer. The backups behind the restore and new project questions are written by
 * the core backup code, so they carry real manifests.
 */
#include <gtest/gtest.h>

#include "core/archives/zip_writer.h"
#include "core/backup/backup_files.h"
#include "core/backup/backup_seal.h"
#include "core/backup/backup_zip.h"
#include "core/backup/computer_id.h"
#include "platform/ui/window_messages.h"
#include "tests/support/environment_guard.h"
#include "tests/support/fake_dialog_host.h"
#include "tests/support/temp_folder.h"
#include "window/jobs/backup_dialog.h"
#include "window/jobs/backup_summary.h"
#include "window/jobs/from_backup_dialog.h"
#include "window/jobs/restore_dialog.h"

namespace zephrakon::window {
namespace {

using platform::IDCANCEL;
using platform::IDOK;

// Keeps the order of the template, so a comparison catches an item that moved as well as one that
// is missing.
std::vector<int> ids(const platform::DialogTemplate& dialog)
{
    std::vector<int> found;
    for (const auto& item : dialog.items)
        found.push_back(item.id);
    return found;
}

// Throws when there is no such item, which fails the test with the id in the message. The
// reference points into the dialog, so the dialog has to outlive it.
const platform::DialogItem& item(const platform::DialogTemplate& dialog, int id)
{
    for (const auto& each : dialog.items)
        if (each.id == id)
            return each;
    throw std::out_of_range("no item " + std::to_string(id));
}

// The WM_COMMAND parameter of a button click: the id in the low 16 bits, and above it the
// notification code, which is 0 for a click.
std::uint64_t clicked(int id)
{
    return static_cast<std::uint64_t>(id);
}

TEST(BackupDialogs, EachQuestionHasTheItemsItsPlanOrProjectNeeds)
{
    client::BackupPlan plain;
    plain.name = "site";
    const auto small = backup_dialog_template(plain, false);
    // No database: no "Include" heading with nothing under it.
    EXPECT_EQ(ids(small), (std::vector<int>{101, 102, 103, 104, 109, 1, 2}));
    EXPECT_EQ(item(small, 103).kind, platform::DialogItemKind::edit);
    client::BackupPlan full = plain;
    full.database = "site";
    // Each folder gets two items by its position, 130 and 150 for the first and 131 and 151 for
    // the second, so the ids depend on the order of the folders in the plan.
    full.folders = {{"vendor", 10}, {"node_modules", 20}};
    const auto large = backup_dialog_template(full, true);
    EXPECT_EQ(ids(large), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108, 130, 150, 131, 151, 109, 1, 2}));
    EXPECT_TRUE(large.right_to_left);
    // 112 more in all, of which the two folders take 28 each. The height has to grow with the
    // items or the last ones would fall outside the dialog.
    EXPECT_EQ(large.height - small.height, 42 + 14 + 2 * 28);

    const auto restore = restore_dialog_template(false, false);
    EXPECT_EQ(ids(restore), (std::vector<int>{101, 102, 103, 104, 110, 116, 117, 115, 121, 118, 1, 2}));
    // A project with a database adds items 106 and 107, and one row of 28 to the height.
    const auto with_database = restore_dialog_template(true, false);
    EXPECT_EQ(ids(with_database), (std::vector<int>{101, 102, 103, 104, 110, 116, 117, 106, 107, 115, 121, 118, 1, 2}));
    EXPECT_EQ(with_database.height - restore.height, 28);
    // Restore is the red danger button; Cancel is the one Enter presses.
    EXPECT_EQ(item(restore, IDOK).style & 0x0F, platform::BS_OWNERDRAW);
    // The low four bits of a button's style hold its kind; the mask takes away the other style
    // bits before the comparison.
    EXPECT_EQ(item(restore, IDCANCEL).style & 0x0F, platform::BS_DEFPUSHBUTTON);
    EXPECT_EQ(ids(from_backup_dialog_template(false)),
              (std::vector<int>{101, 102, 103, 104, 110, 111, 112, 114, 113, 107, 115, 121, 1, 2}));
}

// Back up takes a full path as it stands; anything else isn't a place to save to, and the
// question stays open (with the picker, which has no screen here).
TEST(BackupDialogs, TheBackupFileIsTypedAndOnlyAFullPathEndsTheQuestion)
{
    client::BackupPlan plan;
    plan.name = "site";
    plan.database = "site";
    plan.database_bytes = 2048;
    plan.folders = {{"vendor", 10}};
    // A name without the ending gets .zip, and one that has it in capitals stays as typed instead
    // of becoming site.ZIP.zip. A relative path and an empty one are both refused.
    struct Row {
        const char* typed;
        bool ends;
        const char* file;
    } rows[] = {
        {"/b/site", true, "/b/site.zip"},
        {"/b/site.ZIP", true, "/b/site.ZIP"},
        {"backups/site", false, ""},
        {"", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        BackupDialogState state{plan, UiLanguage::english, {}};
        // The suggested file differs from each typed one, so the check after the click can tell an
        // answer that was taken over from one left alone.
        state.answer.file = "/home/me/Documents/Zephrakon Backups/site.zip";
        test::FakeHost host;
        (void)backup_dialog_proc(state, host, platform::WM_INITDIALOG, 0);
        EXPECT_EQ(host.item_text(103), "/home/me/Documents/Zephrakon Backups/site.zip");
        // Backing up overwrites nothing in the project, so here Enter may press the main button;
        // the restore question has Cancel instead.
        EXPECT_EQ(host.default_id, IDOK);
        EXPECT_TRUE(host.checked(106));
        EXPECT_EQ(host.item_text(105), "Include");
        host.set_item_text(103, row.typed);
        // A tick at a folder means leave it out: with it taken away the answer holds false for
        // vendor.
        host.set_checked(130, false);
        (void)backup_dialog_proc(state, host, platform::WM_COMMAND, clicked(IDOK));
        // The host has a result only once the dialog has ended, so an empty one means the question
        // is still open.
        EXPECT_EQ(host.result.has_value(), row.ends);
        EXPECT_EQ(state.answer.file, row.ends ? row.file : "/home/me/Documents/Zephrakon Backups/site.zip");
        if (row.ends) {
            EXPECT_TRUE(state.answer.include_database);
            EXPECT_EQ(state.answer.leave_out, std::vector<bool>{false});
        } else {
            // After a refused path the focus is back in the file field, where the user can correct
            // it.
            EXPECT_EQ(host.focused, 103);
        }
    }
}

// Backups on the disk, each with its manifest: made on this computer (sealed with this data
// folder's key), made elsewhere, and files that aren't backups.
class BackupFiles : public ::testing::Test {
protected:
    // Moves the home folder and the data folder into the temporary one, so the computer id and the
    // seal key made by these tests stay apart from those of the user who runs them.
    void SetUp() override
    {
        environment.set("HOME", (temp / "home").string());
        environment.set("XDG_DATA_HOME", (temp / "home/.local/share").string());
        environment.set("ZEPHRAKON_DATA_DIR", data().string());
        (void)temp.write("shop/index.php", "<?php");
        (void)temp.write("shop/composer.json", "{}");
    }

    std::filesystem::path data() const { return temp / "data"; }

    // Writes a backup of the shop folder and returns its path. The manifest records the database
    // and the folders left out just as the caller gives them; the shop folder itself has no vendor
    // to leave out.
    std::string backup(const std::string& file, bool made_here, bool database, std::vector<std::string> left_out)
    {
        const auto files = core::collect_files(temp / "shop", {});
        EXPECT_TRUE(files) << files.error();
        core::BackupInfo info;
        info.name = "shop";
        info.date = "2026-12-28 09:30";
        info.versions = {{"php", "8.2"}};
        info.database = database;
        info.left_out = std::move(left_out);
        std::optional<std::string> key;
        if (made_here) {
            // The id and the key both come from data(), the folder that ZEPHRAKON_DATA_DIR names.
            // The summary reader gets only the path of the zip, so a backup counts as made here
            // only if both sides use the same folder.
            const auto id = core::computer_id(data());
            const auto sealing = core::seal_key(data());
            EXPECT_TRUE(id && sealing);
            info.computer = id ? *id : "";
            key = sealing ? std::optional<std::string>(*sealing) : std::nullopt;
        } else {
            // An id of the usual kind of text that belongs to another computer; the key stays
            // empty, so this backup is written without one.
            info.computer = std::string(32, 'a');
        }
        // The dump has to exist as a file before the zip is written, and without a database no
        // path is passed at all.
        const auto dump =
            database ? std::optional<std::filesystem::path>(temp.write("dump.sql", "SELECT 1;\n")) : std::nullopt;
        const auto zip = temp / file;
        const auto written = core::write_backup_zip(zip, files->entries, info, dump, {}, key);
        EXPECT_TRUE(written) << written.error();
        return zip.string();
    }

    // A zip of one file and no manifest.
    std::string plain_zip()
    {
        core::ZipWriter writer;
        const auto zip = temp / "plain.zip";
        EXPECT_TRUE(writer.start(zip));
        EXPECT_TRUE(writer.add_file("index.php", temp / "shop/index.php"));
        // A zip has its directory at the end, so the file can't be read as one until this is done.
        EXPECT_TRUE(writer.finish());
        return zip.string();
    }

    // Members go in reverse order, so the environment guard is gone before the folder that its
    // variables point to.
    test::TempFolder temp;
    test::EnvironmentGuard environment;
};

TEST_F(BackupFiles, TheSummaryReadsTheManifestAndTellsWhereTheBackupWasMade)
{
    const BackupSummary here = read_backup_summary(backup("here.zip", true, true, {"vendor"}));
    EXPECT_TRUE(here.ok);
    EXPECT_TRUE(here.made_here);
    EXPECT_EQ(here.name, "shop");
    EXPECT_EQ(here.date, "2026-12-28 09:30");
    EXPECT_TRUE(here.has_database);
    EXPECT_EQ(here.left_out, std::vector<std::string>{"vendor"});
    // A backup from elsewhere is still a good one: ok tells whether the manifest could be read,
    // made_here only where it came from.
    const BackupSummary elsewhere = read_backup_summary(backup("elsewhere.zip", false, false, {}));
    EXPECT_TRUE(elsewhere.ok);
    EXPECT_FALSE(elsewhere.made_here);
    const std::string plain = plain_zip();
    const BackupSummary none = read_backup_summary(plain);
    EXPECT_FALSE(none.ok);
    // The message names the file without its folder.
    EXPECT_EQ(none.error, "plain.zip isn't a Zephrakon backup (it has no zephrakon-backup.json)");
}

// What the restore question shows and allows for each kind of file; Cancel is its default and
// first focus whatever the file.
TEST_F(BackupFiles, TheRestoreQuestionFollowsTheBackupsManifest)
{
    const std::string here = backup("here.zip", true, true, {"vendor"});
    const std::string elsewhere = backup("elsewhere.zip", false, true, {"vendor"});
    const std::string plain = plain_zip();
    struct Row {
        const char* name;
        std::string file;
        std::string description;
        bool restore;
        bool database;  // 106 enabled and ticked
        bool install;   // 115 ticked
        bool warning;   // 121 shown
    } rows[] = {
        {"no file yet", "", "", false, false, false, false},
        {"made here", here, "Backed up 2026-12-28 09:30 · with its database", true, true, true, false},
        {"made elsewhere", elsewhere, "Backed up 2026-12-28 09:30 · with its database", true, true, false, true},
        {"not a backup", plain,
         "This file can't be used: plain.zip isn't a Zephrakon backup (it has no zephrakon-backup.json)", false, false,
         false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RestoreDialogState state{"shop", "shop", "/b", UiLanguage::english, {}, {}};
        // Set before WM_INITDIALOG, which reads the manifest of a file already chosen and fills
        // the items from it.
        state.answer.file = row.file;
        test::FakeHost host;
        (void)restore_dialog_proc(state, host, platform::WM_INITDIALOG, 0);
        EXPECT_EQ(host.default_id, IDCANCEL);
        EXPECT_EQ(host.focused, IDCANCEL);
        EXPECT_EQ(host.item_text(110), row.description);
        EXPECT_EQ(host.item_enabled(IDOK), row.restore);
        // Both have to hold, since a tick on a disabled item doesn't count as a choice.
        EXPECT_EQ(host.item_enabled(106) && host.checked(106), row.database);
        EXPECT_EQ(host.checked(115), row.install);
        EXPECT_EQ(host.hidden.count(121) == 0, row.warning);
        (void)restore_dialog_proc(state, host, platform::WM_COMMAND, clicked(IDOK));
        // The click is sent even when the button is disabled, so the procedure itself has to
        // refuse it and not rely on the button.
        EXPECT_EQ(host.result == IDOK, row.restore);
        if (row.restore) {
            EXPECT_TRUE(state.answer.files);
            EXPECT_TRUE(state.answer.database);
            EXPECT_EQ(state.answer.install, row.install);
        }
    }
}

TEST_F(BackupFiles, TheNewProjectQuestionFollowsTheBackupsManifest)
{
    const std::string here = backup("here.zip", true, false, {"vendor"});
    const std::string elsewhere = backup("elsewhere.zip", false, true, {"vendor"});
    // This one is also from elsewhere, but nothing was left out and it has no database: the
    // install tick and the warning both stay hidden.
    const std::string kept = backup("kept.zip", false, false, {});
    const std::string plain = plain_zip();
    struct Row {
        const char* name;
        std::string file;
        std::string description;
        const char* project;
        bool create;
        bool database_note;
        bool install_shown;
        bool install_ticked;
        bool warning;
    } rows[] = {
        {"made here", here, "shop, backed up 2026-12-28 09:30 · PHP 8.2", "shop-copy-2", true, false, true, true,
         false},
        {"made elsewhere", elsewhere, "shop, backed up 2026-12-28 09:30 · PHP 8.2 · with its database", "shop-copy-2",
         true, true, true, false, true},
        {"nothing left out", kept, "shop, backed up 2026-12-28 09:30 · PHP 8.2", "shop-copy-2", true, false, false,
         false, false},
        {"not a backup", plain,
         "This file can't be used: plain.zip isn't a Zephrakon backup (it has no zephrakon-backup.json)", "", false,
         false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The function tells which project names are taken. With shop-copy gone, the name
        // suggested for a backup of shop becomes shop-copy-2.
        FromBackupDialogState state{
            "/w/projects", [](const std::string& name) { return name == "shop-copy"; }, UiLanguage::english, {}, {},
            false};
        state.answer.file = row.file;
        test::FakeHost host;
        (void)from_backup_dialog_proc(state, host, platform::WM_INITDIALOG, 0);
        EXPECT_EQ(host.item_text(110), row.description);
        // A file that isn't a backup gives no name to start from, so the field stays empty.
        EXPECT_EQ(host.item_text(112), row.project);
        EXPECT_EQ(host.item_enabled(IDOK), row.create);
        EXPECT_EQ(host.hidden.count(107) == 0, row.database_note);
        EXPECT_EQ(host.hidden.count(115) == 0, row.install_shown);
        EXPECT_EQ(host.checked(115), row.install_ticked);
        EXPECT_EQ(host.hidden.count(121) == 0, row.warning);
        (void)from_backup_dialog_proc(state, host, platform::WM_COMMAND, clicked(IDOK));
        EXPECT_EQ(host.result == IDOK, row.create);
        if (row.create) {
            // The suggested name is accepted as it stands, without an edit in between.
            EXPECT_EQ(state.answer.name, row.project);
            EXPECT_EQ(state.answer.install, row.install_ticked);
        }
    }
    // A taken or malformed name is told and keeps Create project disabled.
    FromBackupDialogState state{
        "/w/projects", [](const std::string& name) { return name == "shop-copy"; }, UiLanguage::english, {}, {}, false};
    state.answer.file = kept;
    test::FakeHost host;
    (void)from_backup_dialog_proc(state, host, platform::WM_INITDIALOG, 0);
    EXPECT_EQ(host.item_text(113), "It goes in /w/projects/shop-copy-2 and opens at shop-copy-2.localhost.");
    // The first name is well formed but taken, the second starts with a hyphen; both get the same
    // message.
    for (const char* name : {"shop-copy", "-shop"}) {
        SCOPED_TRACE(name);
        // Putting text into the fake's item sends nothing by itself, so the edit is reported by
        // hand: the item's id in the low 16 bits and EN_CHANGE above them.
        host.set_item_text(112, name);
        (void)from_backup_dialog_proc(state, host, platform::WM_COMMAND,
                                      112 | (static_cast<std::uint64_t>(platform::EN_CHANGE) << 16));
        EXPECT_EQ(host.item_text(114), "Lower-case letters, digits and -, not at the start or end");
        EXPECT_FALSE(host.item_enabled(IDOK));
    }
}

}  // namespace
}  // namespace zephrakon::window
