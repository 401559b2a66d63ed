#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"
#include "window/jobs/backup_summary.h"
#include "window/shell/ui_language.h"

// The new-project-from-backup question: which backup a new project is made from under which name.
// Modal over the main window; its layout is a pure function for tests and shots.
namespace zephrakon::window {

struct FromBackupAnswer {
    std::string file;
    std::string name;
    bool install = false;
};

// Whether a new project's name can't be used: another project has it, or something of that name
// is in the parent folder already.
using NameTaken = std::function<bool(const std::string& name)>;

[[nodiscard]] platform::DialogTemplate from_backup_dialog_template(bool right_to_left);

struct FromBackupDialogState {
    std::string parent_folder;
    NameTaken name_taken;
    UiLanguage language = UiLanguage::english;
    FromBackupAnswer answer;
    BackupSummary summary;      // of answer.file; not ok while there is none
    bool filling_name = false;  // the name box's change is the dialog's own
};

std::int64_t from_backup_dialog_proc(FromBackupDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                     std::uint64_t wparam);

// The question; none when the user cancelled.
// `file` may be empty: the question then asks for one first.
[[nodiscard]] std::optional<FromBackupAnswer> ask_from_backup(platform::NativeWindow* owner, UiLanguage language,
                                                              const std::string& file, const std::string& parent_folder,
                                                              const NameTaken& name_taken);

}  // namespace zephrakon::window
