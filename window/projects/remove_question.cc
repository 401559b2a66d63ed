/*
 * Fills in the texts of the remove dialog: the fixed ones first, then the optional ones that the
 * project's database and the folder verdict call for. Fields of choices that don't apply keep
 * their defaults.
 */
#include "window/projects/remove_question.h"

#include "window/projects/project_rules.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

bool uses_mariadb(const ProjectInfo& project)
{
    // A prefix test, so it holds for "mariadb" with or without a version, in lower case only.
    const auto mariadb = [](const std::string& database) { return database.starts_with("mariadb"); };
    return mariadb(project.database) || (project.wants && mariadb(project.wants->database));
}

window::RemoveQuestion remove_question(const ProjectInfo& project, UiLanguage language, FolderVerdict verdict)
{
    window::RemoveQuestion question;
    question.caption = "Zephrakon";
    question.heading = ui_text_format(language, UiTextId::project_remove_question, {project.name});
    question.body = ui_text(language, UiTextId::folder_stays_where_you_can);
    question.remove_label = ui_text(language, UiTextId::project_remove);
    question.cancel_label = ui_text(language, UiTextId::wizard_cancel);
    if (uses_mariadb(project))
        question.delete_database_label =
            ui_text_format(language, UiTextId::also_delete_database_user_cant, {shown_database_name(project)});
    // The verdict alone isn't enough: without a known path, neither the choice nor the folder line
    // is set.
    if (verdict == FolderVerdict::move_to_trash && !project.path.empty()) {
        question.recycle_label = ui_text(language, UiTextId::also_move_folder_to_trash);
        question.folder_line = ui_text_format(language, UiTextId::project_folder, {project.path});
    }
    if (verdict == FolderVerdict::no_trash)
        question.no_trash_note = ui_text(language, UiTextId::drive_has_no_trash);
    return question;
}

}  // namespace zephrakon::window
