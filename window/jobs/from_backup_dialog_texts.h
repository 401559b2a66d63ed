#pragma once

#include <string>
#include <string_view>

#include "window/jobs/backup_summary.h"
#include "window/shell/ui_language.h"

// Every text the new-project-from-backup dialog shows, in the window's language. Pure; any thread.
namespace zephrakon::window {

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

[[nodiscard]] std::string from_backup_description(const BackupSummary& summary, UiLanguage language);

[[nodiscard]] FromBackupDialogTexts from_backup_dialog_texts(UiLanguage language);

// "It goes in <folder>/<name> and opens at <name>.localhost."
[[nodiscard]] std::string new_project_place_text(std::string_view projects_folder, std::string_view name,
                                                 UiLanguage language);

}  // namespace zephrakon::window
