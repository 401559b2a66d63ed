/*
 * Builds the strings of the restore dialog: a description of the chosen backup, and the labels and
 * notes around it. The labels depend on the project and on whether it has a database, the
 * description on the backup alone. Nothing is kept between calls.
 */
#include "window/jobs/restore_dialog_texts.h"

#include "window/shell/ui_text.h"

namespace zephrakon::window {

std::string restore_backup_description(const BackupSummary& summary, UiLanguage language)
{
    // The date is filled in only when the manifest was read, so a summary that isn't ok would
    // leave a gap in this sentence.
    std::string description = ui_text_format(language, UiTextId::restore_backed_up, {summary.date});
    if (summary.has_database)
        append_part(description, ui_text(language, UiTextId::with_database));
    return description;
}

RestoreDialogTexts restore_dialog_texts(std::string_view project, std::string_view database, UiLanguage language)
{
    RestoreDialogTexts texts;
    texts.heading = ui_text_format(language, UiTextId::restore_restore_from_backup, {project});
    texts.backup_label = ui_text(language, UiTextId::backup);
    texts.choose_button = ui_text(language, UiTextId::choose);
    texts.files_box = ui_text(language, UiTextId::replace_projects_files);
    texts.files_note = ui_text(language, UiTextId::todays_files_moved_aside_first);
    // Without a database both texts stay empty. This goes by the project's database, not by the
    // backup's: a backup may hold one while the project has none, and the description then still
    // mentions it.
    if (!database.empty()) {
        texts.database_box = ui_text_format(language, UiTextId::replace_database, {database});
        texts.database_note = ui_text(language, UiTextId::todays_database_saved_first_sql);
    }
    texts.install_box = ui_text(language, UiTextId::install_packages_were_left_out);
    texts.made_elsewhere_warning = ui_text(language, UiTextId::made_another_computer_installing_runs);
    texts.stop_note = ui_text(language, UiTextId::project_stops_while_restored_then);
    texts.ok_button = ui_text(language, UiTextId::restore);
    texts.cancel_button = ui_text(language, UiTextId::wizard_cancel);
    return texts;
}

}  // namespace zephrakon::window
