#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/backup_plan.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/native_window.h"
#include "window/shell/ui_language.h"

// The backup question: where to save a backup and what it leaves out. Modal over the main window;
// its layout is a pure function for tests and shots.
namespace zephrakon::window {

struct BackupAnswer {
    std::string file;  // ends in .zip
    bool include_database = false;
    std::vector<bool> leave_out;  // one tick per plan folder
};

[[nodiscard]] platform::DialogTemplate backup_dialog_template(const client::BackupPlan& plan, bool right_to_left);

// What the backup dialog shows and answers while it runs.
struct BackupDialogState {
    client::BackupPlan plan;
    UiLanguage language = UiLanguage::english;
    BackupAnswer answer;
};

std::int64_t backup_dialog_proc(BackupDialogState& state, platform::DialogHost& host, std::uint32_t message,
                                std::uint64_t wparam);

// The question; none when the user cancelled.
[[nodiscard]] std::optional<BackupAnswer> ask_backup(platform::NativeWindow* owner, UiLanguage language,
                                                     const client::BackupPlan& plan);

// Whether the backup dialog takes `path` as it stands: a full path. Anything else goes to the
// save picker first.
[[nodiscard]] bool is_full_backup_path(std::string_view path);

}  // namespace zephrakon::window
