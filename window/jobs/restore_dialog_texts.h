#pragma once

#include <string>
#include <string_view>

#include "window/jobs/backup_summary.h"
#include "window/shell/ui_language.h"

// Every text the restore dialog shows, in the window's language. Pure; any thread.
namespace zephrakon::window {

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

[[nodiscard]] std::string restore_backup_description(const BackupSummary& summary, UiLanguage language);

[[nodiscard]] RestoreDialogTexts restore_dialog_texts(std::string_view project, std::string_view database,
                                                      UiLanguage language);

}  // namespace zephrakon::window
