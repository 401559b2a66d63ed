/*
 * Builds the strings of the new-project-from-backup dialog from the language and, for two of them,
 * from what the user picked. Fixed texts come as one set, the description is put together from a
 * backup's summary, and the place line is worked out from the folder and the typed name. Nothing
 * is kept between calls.
 */
#include "window/jobs/from_backup_dialog_texts.h"

#include "window/projects/project_info.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

std::string from_backup_description(const BackupSummary& summary, UiLanguage language)
{
    std::string description = ui_text_format(language, UiTextId::from_backup_backed_up, {summary.name, summary.date});
    // An empty versions line is left out whole, so that no separator stands before nothing. The
    // line is embedded left to right because its names and numbers would otherwise be reordered
    // inside a right-to-left sentence.
    if (const std::string versions = versions_summary(summary.versions); !versions.empty())
        append_part(description, embed_ltr(versions, language));
    if (summary.has_database)
        append_part(description, ui_text(language, UiTextId::with_database));
    return description;
}

FromBackupDialogTexts from_backup_dialog_texts(UiLanguage language)
{
    // The values fill the struct by position and are all strings, so a swapped pair would still
    // compile: keep this order the same as the fields' order.
    return {std::string(ui_text(language, UiTextId::new_project_from_backup)),
            std::string(ui_text(language, UiTextId::backup)),
            std::string(ui_text(language, UiTextId::choose)),
            std::string(ui_text(language, UiTextId::from_backup_name)),
            std::string(ui_text(language, UiTextId::database_made_new_from_backup)),
            std::string(ui_text(language, UiTextId::install_packages_were_left_out)),
            std::string(ui_text(language, UiTextId::made_another_computer_installing_runs)),
            std::string(ui_text(language, UiTextId::create_project)),
            std::string(ui_text(language, UiTextId::wizard_cancel))};
}

std::string new_project_place_text(std::string_view projects_folder, std::string_view name, UiLanguage language)
{
    std::string folder(projects_folder);
    // The added separator follows the folder's own style: "C:\Sites" gives "C:\Sites\blog" and
    // "/srv/sites" gives "/srv/sites/blog". One that is already there isn't doubled, and an empty
    // folder leaves the name alone.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += folder.find('\\') != std::string::npos ? '\\' : '/';
    const std::string place = folder + std::string(name);
    const std::string address = std::string(name) + ".localhost";
    return ui_text_format(language, UiTextId::goes_opens_at, {place, address});
}

}  // namespace zephrakon::window
