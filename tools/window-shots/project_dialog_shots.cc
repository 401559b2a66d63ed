/*
 * Opens the project dialogs one after another with fixture data, pictures each and closes it, in
 * every language of ShotLanguages. change_shots() and backup_shots() build a dialog's state, make
 * its template and hand it to dialog_shot() with a procedure that fills the dialog. dialog_shot()
 * blocks until the dialog has closed, so states and files on the caller's stack can be captured by
 * reference. The restore and new-project dialogs are given paths to real .zip files, which
 * FixtureBackups writes and removes again.
 */
#include "project_dialog_shots.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/archives/zip_writer.h"
#include "core/backup/backup_files.h"
#include "core/backup/backup_zip.h"
#include "looks.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/window_messages.h"
#include "window/jobs/backup_dialog.h"
#include "window/jobs/backup_job_texts.h"
#include "window/jobs/from_backup_dialog.h"
#include "window/jobs/job_box.h"
#include "window/jobs/restore_dialog.h"
#include "window/projects/remove_question.h"
#include "window/shell/remove_dialog.h"
#include "window/shell/rename_dialog.h"
#include "window/wizard/rename_question.h"

namespace zephrakon::window {
namespace {

using Save = std::function<void(const platform::ImageSurface&, const std::string&)>;
using Proc = std::function<void(platform::DialogHost&, std::uint32_t, std::uint64_t)>;

ProjectInfo fixture_project()
{
    ProjectInfo shop;
    shop.name = "shop";
    shop.database = "mariadb-11.4";
    shop.path = "/home/ana/Zephrakon/shop";
    return shop;
}

client::BackupPlan fixture_plan()
{
    // Sizes are in bytes. The two folders make 31 + 12 = 43 MiB, below the total of 48.
    client::BackupPlan plan;
    plan.name = "shop";
    plan.bytes = 48 * 1048576;
    plan.folders = {{"vendor", 31 * 1048576}, {"node_modules", 12 * 1048576}};
    plan.database = "shop";
    plan.database_bytes = 3 * 1048576;
    plan.default_file = "/home/ana/Zephrakon Backups/shop 2026-12-27.zip";
    return plan;
}

// Backup files for the restore and new-project questions to read, in a folder of their own that
// goes when the shots are taken: one made on another computer that left vendor out, and a .zip
// that isn't a backup.
class FixtureBackups {
public:
    // The process id in the folder's name keeps two runs at the same time apart. A failed write of
    // either zip is passed over: elsewhere() and unusable() still give their paths, which may then
    // name no file.
    FixtureBackups()
        : folder_(std::filesystem::temp_directory_path() / ("zephrakon-shots-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(folder_ / "shop");
        // The stream is a temporary and closes at the end of the statement, so the text is written
        // out when collect_files() goes through the folder. The same holds for dump.sql below.
        std::ofstream(folder_ / "shop/index.php") << "<?php";
        const auto files = core::collect_files(folder_ / "shop", {});
        core::BackupInfo info;
        info.name = "shop";
        info.date = "2026-12-27 18:40";
        info.versions = {{"php", "8.2"}, {"database", "mariadb-10.11"}};
        info.database = true;
        info.left_out = {"vendor"};
        info.computer = std::string(32, 'a');
        std::ofstream(folder_ / "dump.sql") << "SELECT 1;\n";
        if (files)
            (void)core::write_backup_zip(elsewhere(), files->entries, info, folder_ / "dump.sql", {});
        core::ZipWriter writer;
        // notes.zip is finished after its one file went in, but it gets none of what
        // write_backup_zip() is given in `info`.
        if (writer.start(unusable()))
            (void)(writer.add_file("index.php", folder_ / "shop/index.php") && writer.finish());
    }
    // The destructor removes the folder, so a copy would take the files away from the object still
    // using them.
    FixtureBackups(const FixtureBackups&) = delete;
    FixtureBackups& operator=(const FixtureBackups&) = delete;
    ~FixtureBackups()
    {
        // Given an error_code, remove_all() puts a failure there and doesn't throw a
        // filesystem_error, which would end the program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    [[nodiscard]] std::string elsewhere() const { return (folder_ / "shop 2026-12-27.zip").string(); }
    [[nodiscard]] std::string unusable() const { return (folder_ / "notes.zip").string(); }

private:
    std::filesystem::path folder_;
};

void change_shots(const Save& save, UiLanguage language, const std::string& code)
{
    const ProjectInfo shop = fixture_project();
    const bool rtl = is_rtl(language);
    RemoveDialogState remove{remove_question(shop, language, FolderVerdict::move_to_trash), false, false};
    dialog_shot(
        save, remove_dialog_template(remove.question, rtl),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
            remove_dialog_proc(remove, host, message, wparam);
        },
        "dialog-remove-trash-" + code);
    RemoveDialogState no_trash{remove_question(shop, language, FolderVerdict::no_trash), false, false};
    dialog_shot(
        save, remove_dialog_template(no_trash.question, rtl),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
            remove_dialog_proc(no_trash, host, message, wparam);
        },
        "dialog-remove-no-trash-" + code);
    const std::vector<ProjectInfo> projects{shop};
    // The list holds shop alone, so outlet clashes with no other project, while "my shop" is
    // pictured as the error. The file name goes by the first letter: 'm' gives
    // dialog-rename-error-, anything else dialog-rename-, so another typed text has to fit that.
    for (const char* typed : {"outlet", "my shop"}) {
        RenameDialogState rename;
        rename.check = [&](const std::string& text) { return rename_question(shop, text, projects, {}, language); };
        rename.current_name = typed;
        rename.question = rename.check(typed);
        dialog_shot(
            save, rename_dialog_template(rename.question, rtl),
            [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
                rename_dialog_proc(rename, host, message, wparam);
            },
            std::string("dialog-rename-") + (typed[0] == 'm' ? "error-" : "") + code);
    }
}

void backup_shots(const Save& save, UiLanguage language, const std::string& code)
{
    const bool rtl = is_rtl(language);
    BackupDialogState backup{fixture_plan(), language, {}};
    backup.answer.file = backup.plan.default_file;
    dialog_shot(
        save, backup_dialog_template(backup.plan, rtl),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
            backup_dialog_proc(backup, host, message, wparam);
        },
        "dialog-backup-" + code);
    // Made anew for each language and removed when this returns. The folder has the same name each
    // time, as the process id stays the same.
    const FixtureBackups files;
    for (const auto& [file, suffix] : {std::pair{files.elsewhere(), ""}, std::pair{files.unusable(), "unusable-"}}) {
        RestoreDialogState restore{"shop", "shop", "/home/ana", language, {}, {}};
        restore.answer.file = file;
        dialog_shot(
            save, restore_dialog_template(true, rtl),
            [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
                restore_dialog_proc(restore, host, message, wparam);
            },
            std::string("dialog-restore-") + suffix + code);
        FromBackupDialogState from{"/home/ana/Zephrakon",
                                   [](const std::string& name) { return name == "shop-copy"; },
                                   language,
                                   {},
                                   {},
                                   false};
        from.answer.file = file;
        dialog_shot(
            save, from_backup_dialog_template(rtl),
            [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam) {
                from_backup_dialog_proc(from, host, message, wparam);
            },
            std::string("dialog-from-backup-") + suffix + code);
    }
    // No job runs: this one status, 412 of 1030 files or 40%, is shown as the dialog starts and
    // stays until the picture is taken.
    const nlohmann::json status{
        {"kind", "backup"}, {"state", "running"}, {"files", 412}, {"total_files", 1030}, {"database", "saving"}};
    dialog_shot(
        save, job_dialog_template(rtl),
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t) {
            if (message != platform::WM_INITDIALOG)
                return;
            show_job_start(host, job_title(client::BackupJobKind::backup, "shop", language), language);
            show_job_status(host, status, language, false);
        },
        "dialog-job-backup-" + code);
}

}  // namespace

// Shows a dialog, waits for its first paint, saves it and closes it.
void dialog_shot(const Save& save, const platform::DialogTemplate& dialog, const Proc& proc, const std::string& name)
{
    (void)platform::run_modal_dialog(
        nullptr, dialog,
        [&](platform::DialogHost& host, std::uint32_t message, std::uint64_t wparam, std::int64_t) -> std::int64_t {
            // Each WM_TIMER is taken as the shot's own and kept from `proc`, so a dialog procedure
            // that counts on a timer gets nothing from it here.
            if (message == platform::WM_TIMER) {
                host.window()->kill_timer(1);
                // If no picture comes, nothing is saved under `name`, but the dialog still ends
                // and the run goes on.
                if (auto picture = host.window()->capture())
                    save(*picture, name);
                host.end(0);
                return 0;
            }
            // `proc` handles WM_INITDIALOG first, so the dialog is filled before the 200 ms to the
            // picture begin.
            proc(host, message, wparam);
            if (message == platform::WM_INITDIALOG)
                host.window()->set_timer(1, 200);
            return 0;
        });
}

void project_dialog_shots(const Save& save)
{
    for (const auto& [language, code] : ShotLanguages) {
        change_shots(save, language, code);
        backup_shots(save, language, code);
    }
}

}  // namespace zephrakon::window
