#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"
#include "window/jobs/backup_summary.h"
#include "window/shell/ui_language.h"

// The restore question: which backup to restore a project from and what of it. Modal over the main
// window; its layout is a pure function for tests and shots.
namespace zephrakon::window {

struct RestoreAnswer {
    std::string file;
    bool files = true;
    bool database = false;
    bool install = false;
};

[[nodiscard]] platform::DialogTemplate restore_dialog_template(bool with_database, bool right_to_left);

struct RestoreDialogState {
    std::string project;
    std::string database;  // empty without one
    std::string backups_folder;
    UiLanguage language = UiLanguage::english;
    RestoreAnswer answer;
    BackupSummary summary;  // of answer.file; not ok while there is none
};

std::int64_t restore_dialog_proc(RestoreDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                 std::uint64_t wparam);

// The question; none when the user cancelled.
// `file` is the backup offered first (this session's last one of the project; may be empty);
// `backups_folder` is where its picker starts.
[[nodiscard]] std::optional<RestoreAnswer> ask_restore(platform::NativeWindow* owner, UiLanguage language,
                                                       const std::string& project, const std::string& database,
                                                       const std::string& backups_folder, const std::string& file);

}  // namespace zephrakon::window
