/*
 * Builds the texts that the backup dialogs and job progress show, and the request that starts a
 * backup. The dialog functions combine a backup plan, a manifest summary or plain names with texts
 * in the chosen language, leaving fields empty where a part doesn't apply. The job functions parse
 * a polled status on each call and choose wording by job kind and state. Ticks for folders to
 * leave out are matched to the plan's folders by index, both for the size shown and for the
 * request, so the two agree. Nothing is kept between calls.
 */
#include <algorithm>

#include "client/backup_inspection.h"
#include "client/job_state.h"
#include "window/jobs/backup_dialog_texts.h"
#include "window/jobs/backup_job_texts.h"
#include "window/jobs/backup_summary.h"
#include "window/jobs/from_backup_dialog_texts.h"
#include "window/jobs/restore_dialog_texts.h"
#include "window/projects/project_info.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

// Goes between the parts that append_part joins, and between file name and size in a finished
// backup's notice.
constexpr std::string_view Separator = " \u00B7 ";
// A step that starts so is a package command (composer install, npm install...).
constexpr std::string_view CommandStep = "$ ";

std::string size_text(std::uint64_t bytes)
{
    return disk_size_text(bytes);
}

std::string_view text(UiLanguage language, UiTextId id)
{
    return ui_text(language, id);
}

// A folder without a tick of its own counts as unticked and so stays in the backup. The bounds
// check lets callers pass fewer ticks than the plan has folders, even none.
bool ticked(const std::vector<bool>& ticks, std::size_t index)
{
    return index < ticks.size() && ticks[index];
}

// Any name other than the first two gets the Python text, so a new kind of folder in the plan
// needs its own branch here.
UiTextId folder_detail_id(std::string_view folder)
{
    if (folder == "vendor")
        return UiTextId::composers_packages_composer_install_brings;
    if (folder == "node_modules")
        return UiTextId::npms_packages_npm_install_brings;
    return UiTextId::pythons_packages_pip_install_brings;
}

// The file name of a path written with either separator.
std::string_view file_name_part(std::string_view path)
{
    // Searches for both separators at once and cuts after the last: "C:\b/shop.zip" gives
    // "shop.zip". A path that ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// There is no default label, so the value after the switch serves backups and any unexpected kind
// alike.
UiTextId failure_id(client::BackupJobKind kind)
{
    switch (kind) {
    case client::BackupJobKind::restore:
        return UiTextId::couldnt_restore;
    case client::BackupJobKind::create:
        return UiTextId::couldnt_make;
    case client::BackupJobKind::backup:
        break;
    }
    return UiTextId::couldnt_back_up;
}

// All three outcomes have failed unset and no file. For create, the job's own error goes in as the
// reason, because that wording is shared with the failure case.
JobOutcome cancelled_outcome(client::BackupJobKind kind, std::string_view project, const client::BackupJob& status,
                             UiLanguage language)
{
    switch (kind) {
    case client::BackupJobKind::restore:
        return {ui_text_format(language, UiTextId::restoring_was_cancelled_nothing_was, {project}), false, {}};
    case client::BackupJobKind::create:
        return {ui_text_format(language, UiTextId::couldnt_make, {project, status.error.value_or("")}), false, {}};
    case client::BackupJobKind::backup:
        break;
    }
    return {ui_text_format(language, UiTextId::backup_was_cancelled_nothing_was, {project}), false, {}};
}

// Called once the job's state is done. The backup branch returns the full path in the outcome but
// shows just the file name in the text.
JobOutcome done_outcome(client::BackupJobKind kind, std::string_view project, const client::BackupJob& status,
                        UiLanguage language)
{
    if (kind == client::BackupJobKind::backup) {
        std::string line = ui_text_format(language, UiTextId::backup_backed_up, {project});
        // The notice takes two lines: the sentence, then file name and size. The check before the
        // cast keeps a negative size from wrapping to a huge unsigned one.
        line += "\n" + embed_ltr(file_name_part(status.file), language) + std::string(Separator) +
            size_text(status.size > 0 ? static_cast<std::uint64_t>(status.size) : 0);
        return {line, false, status.file};
    }
    if (kind == client::BackupJobKind::restore) {
        // A non-empty value names where the replaced database was saved, and the notice then tells
        // the user. Missing and empty are treated alike.
        const std::string saved = status.saved_database.value_or("");
        if (!saved.empty())
            return {
                ui_text_format(language, UiTextId::restored_from_backup_todays_database, {project, saved}), false, {}};
        return {ui_text_format(language, UiTextId::restored_from_backup, {project}), false, {}};
    }
    return {ui_text_format(language, UiTextId::made_from_backup, {project}), false, {}};
}

}  // namespace

// Sends folder names, not indexes. With folders vendor and node_modules and ticks {false, true},
// the list is just node_modules. Ticks beyond the plan's folders are ignored.
client::Request backup_start_request(const client::BackupPlan& plan, std::string_view file, bool include_database,
                                     const std::vector<bool>& leave_out)
{
    std::vector<std::string> left;
    for (std::size_t index = 0; index < plan.folders.size(); ++index)
        if (ticked(leave_out, index))
            left.push_back(plan.folders[index].name);
    // The database is requested only if the plan has one, so a tick left set for a project without
    // a database has no effect.
    return client::requests::backup_start(plan.name, include_database && plan.database.has_value(), file, left);
}

BackupDialogTexts backup_dialog_texts(const client::BackupPlan& plan, UiLanguage language)
{
    BackupDialogTexts texts;
    texts.heading = ui_text_format(language, UiTextId::backup_back_up, {plan.name});
    texts.save_as_label = text(language, UiTextId::backup_save);
    texts.change_button = text(language, UiTextId::backup_change);
    texts.include_label = text(language, UiTextId::include);
    // Without a database both texts stay empty, and the label is the sign of that for the dialog.
    if (plan.database) {
        texts.database_label = ui_text_format(language, UiTextId::backup_database, {*plan.database});
        texts.database_detail = ui_text_format(language, UiTextId::database_sql_zip, {size_text(plan.database_bytes)});
    }
    if (!plan.folders.empty())
        texts.leave_out_label = text(language, UiTextId::leave_out_they_can_installed);
    // Keeps the plan's order, so that an entry's index here is also the index of its tick in
    // leave_out.
    for (const auto& folder : plan.folders)
        texts.folders.push_back({embed_ltr(folder.name, language),
                                 ui_text_format(language, folder_detail_id(folder.name), {size_text(folder.bytes)})});
    texts.ok_button = text(language, UiTextId::backup_button);
    texts.cancel_button = text(language, UiTextId::wizard_cancel);
    return texts;
}

// Starts from the plan's total, which counts the folders but not the database: ticked folders are
// taken off, and the database is added when it is included.
std::string backup_size_text(const client::BackupPlan& plan, bool include_database, const std::vector<bool>& leave_out,
                             UiLanguage language)
{
    std::uint64_t bytes = plan.bytes;
    for (std::size_t index = 0; index < plan.folders.size(); ++index)
        if (ticked(leave_out, index))
            bytes -= std::min(bytes, plan.folders[index].bytes);
    if (include_database && plan.database)
        bytes += plan.database_bytes;
    // An incomplete plan has counted part of the project, so its sum is worded as a lower bound.
    return ui_text_format(language, plan.complete ? UiTextId::about_all : UiTextId::at_least_all, {size_text(bytes)});
}

std::string job_title(client::BackupJobKind kind, std::string_view project, UiLanguage language)
{
    switch (kind) {
    case client::BackupJobKind::restore:
        return ui_text_format(language, UiTextId::restoring, {project});
    case client::BackupJobKind::create:
        return ui_text_format(language, UiTextId::from_backup_making, {project});
    case client::BackupJobKind::backup:
        break;
    }
    return ui_text_format(language, UiTextId::backing_up, {project});
}

// Integer division rounds down: 1 file of 3 gives 33. More files than the total, such as 250 of
// 200, would give 125 and is capped at 100.
std::optional<std::uint32_t> job_percent(const nlohmann::json& status)
{
    const client::BackupJob job = client::read_backup_job(status);
    const std::uint64_t total = job.total_files;
    // Also keeps a zero total from reaching the division below.
    if (total == 0 || job.step.starts_with(CommandStep))
        return std::nullopt;
    const std::uint64_t files = job.files;
    // Divided first where the product would overflow; the cap makes the result the same.
    const std::uint64_t percent = files > UINT64_MAX / 100 ? 100 : files * 100 / total;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(percent, 100));
}

// Each part is added only if the status calls for it, so the line can be empty. The job's kind is
// taken from the status here, while job_title and job_outcome_text get it from the caller.
std::string job_progress_line(const nlohmann::json& status, UiLanguage language)
{
    std::string line;
    const client::BackupJob job = client::read_backup_job(status);
    const bool backup = job.backup;
    if (job.total_files > 0) {
        // These strings must outlive the fill_template call, as the argument array holds views and
        // not copies.
        const std::string files = std::to_string(job.files);
        const std::string all = std::to_string(job.total_files);
        const std::string_view arguments[] = {files, all};
        append_part(line, fill_template(text(language, UiTextId::files), ArgumentMarks::none, arguments));
    }
    // At most one database part is added. A saved database is mentioned for backups alone; in
    // other jobs that step adds nothing.
    if (job.database == client::DatabaseStep::saving)
        append_part(line, text(language, UiTextId::saving_database));
    else if (job.database == client::DatabaseStep::saved && backup)
        append_part(line, text(language, UiTextId::database_saved));
    else if (job.database == client::DatabaseStep::loading)
        append_part(line, text(language, UiTextId::loading_database));
    if (job.step.starts_with(CommandStep))
        append_part(line, text(language, UiTextId::installing_packages));
    if (backup)
        append_part(line, text(language, UiTextId::project_keeps_running));
    else if (job.kind == client::BackupJobKind::restore)
        append_part(line, text(language, UiTextId::project_stopped_meanwhile));
    return line;
}

// Anything but cancelled or done ends as a failure, including a state that still says running, so
// call this once polling has stopped.
JobOutcome job_outcome_text(client::BackupJobKind kind, std::string_view project, const nlohmann::json& status,
                            std::string_view error, UiLanguage language)
{
    const client::BackupJob job = client::read_backup_job(status);
    // The is_object test keeps a null status, meaning that no answer came, out of the two branches
    // for a job that is known to have ended.
    if (status.is_object() && job.state == client::JobState::cancelled)
        return cancelled_outcome(kind, project, job, language);
    if (status.is_object() && job.state == client::JobState::done)
        return done_outcome(kind, project, job, language);
    // Falls back from the poll's error to the job's and then to a fixed text, which isn't
    // translated.
    std::string reason(error);
    if (reason.empty())
        reason = job.error.value_or("");
    if (reason.empty())
        reason = "no answer";
    return {ui_text_format(language, failure_id(kind), {project, reason}), true, {}};
}

// Lists the parts in the order PHP, MariaDB, Node.js, Python and skips what the manifest doesn't
// set. The product names are the same in each language, so none is passed in.
std::string versions_summary(const nlohmann::json& versions)
{
    std::string summary;
    const client::BackupVersions read = client::read_backup_versions(versions);
    const std::string& php = read.php;
    // "newest" has no number to show and gives a bare "PHP". Empty, "none" and "auto" add nothing,
    // and any other value is shown as it stands, so "8.3" becomes "PHP 8.3".
    if (php == "newest")
        append_part(summary, "PHP");
    else if (!php.empty() && php != "none" && php != "auto")
        append_part(summary, "PHP " + php);
    const std::string& database = read.database;
    // The prefix is 8 characters long, so "mariadb-11.4" leaves "11.4". A database value that is
    // neither this form nor plain "mariadb" isn't listed.
    if (database.starts_with("mariadb-"))
        append_part(summary, "MariaDB " + database.substr(8));
    else if (database == "mariadb")
        append_part(summary, "MariaDB");
    if (!read.node.empty())
        append_part(summary, "Node.js " + read.node);
    if (!read.python.empty())
        append_part(summary, "Python " + read.python);
    return summary;
}

std::string from_backup_description(const BackupSummary& summary, UiLanguage language)
{
    std::string description = ui_text_format(language, UiTextId::from_backup_backed_up, {summary.name, summary.date});
    // The emptiness test matters because append_part would add its separator even for an empty
    // part.
    if (const std::string versions = versions_summary(summary.versions); !versions.empty())
        append_part(description, embed_ltr(versions, language));
    if (summary.has_database)
        append_part(description, text(language, UiTextId::with_database));
    return description;
}

// Leaves out the name and versions that from_backup_description shows, and keeps the date and
// whether a database is included.
std::string restore_backup_description(const BackupSummary& summary, UiLanguage language)
{
    std::string description = ui_text_format(language, UiTextId::restore_backed_up, {summary.date});
    if (summary.has_database)
        append_part(description, text(language, UiTextId::with_database));
    return description;
}

FromBackupDialogTexts from_backup_dialog_texts(UiLanguage language)
{
    // Filled by position, so the order must match the fields of FromBackupDialogTexts. They are
    // all strings, so a swapped pair would compile and show the wrong label.
    return {std::string(text(language, UiTextId::new_project_from_backup)),
            std::string(text(language, UiTextId::backup)),
            std::string(text(language, UiTextId::choose)),
            std::string(text(language, UiTextId::from_backup_name)),
            std::string(text(language, UiTextId::database_made_new_from_backup)),
            std::string(text(language, UiTextId::install_packages_were_left_out)),
            std::string(text(language, UiTextId::made_another_computer_installing_runs)),
            std::string(text(language, UiTextId::create_project)),
            std::string(text(language, UiTextId::wizard_cancel))};
}

RestoreDialogTexts restore_dialog_texts(std::string_view project, std::string_view database, UiLanguage language)
{
    RestoreDialogTexts texts;
    texts.heading = ui_text_format(language, UiTextId::restore_restore_from_backup, {project});
    texts.backup_label = text(language, UiTextId::backup);
    texts.choose_button = text(language, UiTextId::choose);
    texts.files_box = text(language, UiTextId::replace_projects_files);
    texts.files_note = text(language, UiTextId::todays_files_moved_aside_first);
    // An empty database name means that the project has none. Both texts then stay empty, and the
    // name never reaches the wording.
    if (!database.empty()) {
        texts.database_box = ui_text_format(language, UiTextId::replace_database, {database});
        texts.database_note = text(language, UiTextId::todays_database_saved_first_sql);
    }
    texts.install_box = text(language, UiTextId::install_packages_were_left_out);
    texts.made_elsewhere_warning = text(language, UiTextId::made_another_computer_installing_runs);
    texts.stop_note = text(language, UiTextId::project_stops_while_restored_then);
    texts.ok_button = text(language, UiTextId::restore);
    texts.cancel_button = text(language, UiTextId::wizard_cancel);
    return texts;
}

std::string new_project_place_text(std::string_view projects_folder, std::string_view name, UiLanguage language)
{
    std::string folder(projects_folder);
    // Adds a separator if the folder lacks one, in the style the path already uses: "C:\Projects"
    // and "shop" give "C:\Projects\shop", while "/srv/projects" gets a slash. An empty folder gets
    // none, which would otherwise turn the name into a path from the root.
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += folder.find('\\') != std::string::npos ? '\\' : '/';
    const std::string place = folder + std::string(name);
    const std::string address = std::string(name) + ".localhost";
    return ui_text_format(language, UiTextId::goes_opens_at, {place, address});
}

std::string with_zip_extension(std::string_view path)
{
    // Takes the last four characters, or the whole path if it is shorter. Without the size test
    // the subtraction would wrap around and substr would throw.
    std::string end(path.substr(path.size() < 4 ? 0 : path.size() - 4));
    // Lowers ASCII letters by hand, so the result doesn't depend on the locale and bytes of UTF-8
    // characters pass unchanged. Only this copy is lowered: "Shop.ZIP" is returned with its own
    // case, and "shop.tar" becomes "shop.tar.zip".
    std::transform(end.begin(), end.end(), end.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (path.size() >= 4 && end == ".zip")
        return std::string(path);
    return std::string(path) + ".zip";
}

// An empty part still brings its separator if there is text before it, so callers test for
// emptiness first.
void append_part(std::string& text, std::string_view part)
{
    if (!text.empty())
        text += Separator;
    text += part;
}

}  // namespace zephrakon::window
