#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/backup_job.h"
#include "client/backup_plan.h"
#include "client/requests.h"
#include "window/shell/ui_language.h"

// The window's side of the backup jobs: what a backup of a project would hold, how a backup,
// restore or new project from a backup is going and how it ended, and every text the backup
// dialogs and the job progress dialog show, in the window's language. Pure; any thread.
namespace zephrakon::window {

// What the dialogs show of a backup file, read from its manifest.
struct BackupSummary {
    std::string name;
    std::string date;
    nlohmann::json versions = nlohmann::json::object();  // php, database, node, python
    bool has_database = false;
    std::vector<std::string> left_out;
    bool made_here = false;  // its computer id is this data folder's
    bool ok = false;         // the manifest was read
    std::string error;       // why not, on one line
};

// How a job ended, for the main window's notice.
struct JobOutcome {
    std::string text;  // may hold a line break
    bool failed = false;
    std::string file;  // the finished backup, for "Show in folder"; empty otherwise
};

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

struct FromBackupDialogTexts {
    std::string title;
    std::string backup_label;
    std::string choose_button;
    std::string name_label;
    std::string database_note;
    std::string install_box;
    std::string made_elsewhere_warning;
    std::string ok_button;
    std::string cancel_button;
};

struct RestoreDialogTexts {
    std::string heading;
    std::string backup_label;
    std::string choose_button;
    std::string files_box;
    std::string files_note;
    std::string database_box;  // empty when the project has no database
    std::string database_note;
    std::string install_box;
    std::string made_elsewhere_warning;
    std::string stop_note;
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

[[nodiscard]] std::string job_title(client::BackupJobKind kind, std::string_view project, UiLanguage language);

// files × 100 ÷ total_files capped at 100; none while a package command runs or without a total.
[[nodiscard]] std::optional<std::uint32_t> job_percent(const nlohmann::json& status);

[[nodiscard]] std::string job_progress_line(const nlohmann::json& status, UiLanguage language);

// `status` the last one polled (null when none came), `error` the poll's own failure text.
[[nodiscard]] JobOutcome job_outcome_text(client::BackupJobKind kind, std::string_view project,
                                          const nlohmann::json& status, std::string_view error, UiLanguage language);

// "PHP 8.3 · MariaDB 11.4 · Node.js 22" of a manifest's versions.
[[nodiscard]] std::string versions_summary(const nlohmann::json& versions);

[[nodiscard]] std::string from_backup_description(const BackupSummary& summary, UiLanguage language);
[[nodiscard]] std::string restore_backup_description(const BackupSummary& summary, UiLanguage language);
[[nodiscard]] FromBackupDialogTexts from_backup_dialog_texts(UiLanguage language);
[[nodiscard]] RestoreDialogTexts restore_dialog_texts(std::string_view project, std::string_view database,
                                                      UiLanguage language);

// "It goes in <folder>/<name> and opens at <name>.localhost."
[[nodiscard]] std::string new_project_place_text(std::string_view projects_folder, std::string_view name,
                                                 UiLanguage language);

// The path with ".zip" appended unless it ends so (ASCII case ignored).
[[nodiscard]] std::string with_zip_extension(std::string_view path);

// Appends " · " when the text isn't empty, then the part.
void append_part(std::string& text, std::string_view part);

}  // namespace zephrakon::window
