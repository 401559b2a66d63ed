#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"
#include "window/jobs/backup_models.h"
#include "window/shell/ui_language.h"

// The three backup questions: where to save a backup and what it leaves out, which backup to
// restore a project from and what of it, and which backup a new project is made from under which
// name. Each is modal over the main window; its layout is a pure function for tests and shots.
namespace zephrakon::window {

struct BackupAnswer {
    std::string file;  // ends in .zip
    bool include_database = false;
    std::vector<bool> leave_out;  // one tick per plan folder
};

struct RestoreAnswer {
    std::string file;
    bool files = true;
    bool database = false;
    bool install = false;
};

struct FromBackupAnswer {
    std::string file;
    std::string name;
    bool install = false;
};

// Whether a new project's name can't be used: another project has it, or something of that name
// is in the parent folder already.
using NameTaken = std::function<bool(const std::string& name)>;

[[nodiscard]] platform::DialogTemplate backup_dialog_template(const client::BackupPlan& plan, bool right_to_left);
[[nodiscard]] platform::DialogTemplate restore_dialog_template(bool with_database, bool right_to_left);
[[nodiscard]] platform::DialogTemplate from_backup_dialog_template(bool right_to_left);

// What the backup dialog shows and answers while it runs.
struct BackupDialogState {
    client::BackupPlan plan;
    UiLanguage language = UiLanguage::english;
    BackupAnswer answer;
};
struct RestoreDialogState {
    std::string project;
    std::string database;  // empty without one
    std::string backups_folder;
    UiLanguage language = UiLanguage::english;
    RestoreAnswer answer;
    BackupSummary summary;  // of answer.file; not ok while there is none
};
struct FromBackupDialogState {
    std::string parent_folder;
    NameTaken name_taken;
    UiLanguage language = UiLanguage::english;
    FromBackupAnswer answer;
    BackupSummary summary;      // of answer.file; not ok while there is none
    bool filling_name = false;  // the name box's change is the dialog's own
};

std::int64_t backup_dialog_proc(BackupDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                std::uint64_t wparam);
std::int64_t restore_dialog_proc(RestoreDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                 std::uint64_t wparam);
std::int64_t from_backup_dialog_proc(FromBackupDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                     std::uint64_t wparam);

// The questions; none when the user cancelled.
[[nodiscard]] std::optional<BackupAnswer> ask_backup(platform::NativeWindow* owner, UiLanguage language,
                                                     const client::BackupPlan& plan);
// `file` is the backup offered first (this session's last one of the project; may be empty);
// `backups_folder` is where its picker starts.
[[nodiscard]] std::optional<RestoreAnswer> ask_restore(platform::NativeWindow* owner, UiLanguage language,
                                                       const std::string& project, const std::string& database,
                                                       const std::string& backups_folder, const std::string& file);
// `file` may be empty: the question then asks for one first.
[[nodiscard]] std::optional<FromBackupAnswer> ask_from_backup(platform::NativeWindow* owner, UiLanguage language,
                                                              const std::string& file, const std::string& parent_folder,
                                                              const NameTaken& name_taken);

// Whether the backup dialog takes `path` as it stands: a full path. Anything else goes to the
// save picker first.
[[nodiscard]] bool is_full_backup_path(std::string_view path);

}  // namespace zephrakon::window
