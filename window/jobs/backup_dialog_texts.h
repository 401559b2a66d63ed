#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/backup_plan.h"
#include "client/requests.h"
#include "window/shell/ui_language.h"

// What the backup dialog shows of a project's backup plan and the request it starts, in the window's
// language. Pure; any thread.
namespace zephrakon::window {

struct BackupFolderTexts {
    std::string name;
    std::string detail;
};

struct BackupDialogTexts {
    std::string heading;
    std::string save_as_label;
    std::string change_button;
    std::string include_label;
    std::string database_label;  // empty without a database
    std::string database_detail;
    std::string leave_out_label;  // empty without folders
    std::vector<BackupFolderTexts> folders;
    std::string ok_button;
    std::string cancel_button;
};

// A backup's start: the ticked folders (indexes below both counts) are left out.
[[nodiscard]] client::Request backup_start_request(const client::BackupPlan& plan, std::string_view file,
                                                   bool include_database, const std::vector<bool>& leave_out);

[[nodiscard]] BackupDialogTexts backup_dialog_texts(const client::BackupPlan& plan, UiLanguage language);

// "About … in all." (or "At least …" for an incomplete count) of what the ticks keep.
[[nodiscard]] std::string backup_size_text(const client::BackupPlan& plan, bool include_database,
                                           const std::vector<bool>& leave_out, UiLanguage language);

// The path with ".zip" appended unless it ends so (ASCII case ignored).
[[nodiscard]] std::string with_zip_extension(std::string_view path);

}  // namespace zephrakon::window
