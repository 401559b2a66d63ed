/*
 * Turns a backup plan and the dialog's ticks into what the dialog shows and the request it starts.
 * The size line and the request read the ticks through the same test, so the size shown leaves out
 * the same folders as the backup asked for. Both also drop a database tick when the plan has no
 * database.
 */
#include "window/jobs/backup_dialog_texts.h"

#include <algorithm>

#include "window/projects/project_info.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// A missing tick counts as unticked, so a folder past the end of the ticks stays in the backup.
bool ticked(const std::vector<bool>& ticks, std::size_t index)
{
    return index < ticks.size() && ticks[index];
}

UiTextId folder_detail_id(std::string_view folder)
{
    if (folder == "vendor")
        return UiTextId::composers_packages_composer_install_brings;
    if (folder == "node_modules")
        return UiTextId::npms_packages_npm_install_brings;
    // Any name but the two above gets the pip text, so a new kind of folder needs its own case
    // here.
    return UiTextId::pythons_packages_pip_install_brings;
}

}  // namespace

client::Request backup_start_request(const client::BackupPlan& plan, std::string_view file, bool include_database,
                                     const std::vector<bool>& leave_out)
{
    std::vector<std::string> left;
    for (std::size_t index = 0; index < plan.folders.size(); ++index)
        if (ticked(leave_out, index))
            left.push_back(plan.folders[index].name);
    return client::requests::backup_start(plan.name, include_database && plan.database.has_value(), file, left);
}

BackupDialogTexts backup_dialog_texts(const client::BackupPlan& plan, UiLanguage language)
{
    BackupDialogTexts texts;
    texts.heading = ui_text_format(language, UiTextId::backup_back_up, {plan.name});
    texts.save_as_label = ui_text(language, UiTextId::backup_save);
    texts.change_button = ui_text(language, UiTextId::backup_change);
    texts.include_label = ui_text(language, UiTextId::include);
    if (plan.database) {
        texts.database_label = ui_text_format(language, UiTextId::backup_database, {*plan.database});
        texts.database_detail =
            ui_text_format(language, UiTextId::database_sql_zip, {disk_size_text(plan.database_bytes)});
    }
    if (!plan.folders.empty())
        texts.leave_out_label = ui_text(language, UiTextId::leave_out_they_can_installed);
    for (const auto& folder : plan.folders)
        texts.folders.push_back(
            {embed_ltr(folder.name, language),
             ui_text_format(language, folder_detail_id(folder.name), {disk_size_text(folder.bytes)})});
    texts.ok_button = ui_text(language, UiTextId::backup_button);
    texts.cancel_button = ui_text(language, UiTextId::wizard_cancel);
    return texts;
}

std::string backup_size_text(const client::BackupPlan& plan, bool include_database, const std::vector<bool>& leave_out,
                             UiLanguage language)
{
    std::uint64_t bytes = plan.bytes;
    // Sizes are unsigned: without the cap, taking 120 bytes from 100 would wrap to a huge number;
    // with it the total stops at 0.
    for (std::size_t index = 0; index < plan.folders.size(); ++index)
        if (ticked(leave_out, index))
            bytes -= std::min(bytes, plan.folders[index].bytes);
    // Added after the folders, so the cap above can't swallow it.
    if (include_database && plan.database)
        bytes += plan.database_bytes;
    return ui_text_format(language, plan.complete ? UiTextId::about_all : UiTextId::at_least_all,
                          {disk_size_text(bytes)});
}

std::string with_zip_extension(std::string_view path)
{
    // A path under four characters is taken whole, as size() - 4 would wrap; "a.ZIP" gives ".ZIP",
    // lowered to ".zip", and the path is kept as it is.
    std::string end(path.substr(path.size() < 4 ? 0 : path.size() - 4));
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (path.size() >= 4 && end == ".zip")
        return std::string(path);
    return std::string(path) + ".zip";
}

}  // namespace zephrakon::window
