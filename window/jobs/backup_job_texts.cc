/*
 * Turns the JSON status of a backup, restore or create job into text for the user. The title needs
 * just the job kind and project name, while the percentage, progress line and outcome each parse
 * the status afresh with read_backup_job. No state is kept between calls, so they can come in any
 * order. The outcome is chosen by the job's state: cancelled and done have their own helpers, and
 * everything else is worded as a failure with a reason.
 */
#include "window/jobs/backup_job_texts.h"

#include <algorithm>

#include "client/job_state.h"
#include "window/jobs/backup_summary.h"
#include "window/projects/project_info.h"
#include "window/projects/size_texts.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

namespace {

constexpr std::string_view Separator = " \u00B7 ";
// A step that starts so is a package command (composer install, npm install...).
constexpr std::string_view CommandStep = "$ ";

// The file name of a path written with either separator.
std::string_view file_name_part(std::string_view path)
{
    // Whichever separator comes last wins, so "C:\b\shop.zip" gives "shop.zip". A path without one
    // comes back whole. The result is a view into the argument and lives no longer than it.
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The backup case breaks out to the final return, which also gives a value outside the enum a
// text.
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

// Cancelling isn't a failure, so failed stays false for each kind. A cancelled create takes the
// "couldn't make" wording, which has a second argument: the error the job itself recorded.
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

// Just a finished backup fills the outcome's file. A restore has two wordings, depending on
// whether the job names a saved copy of the database it replaced.
JobOutcome done_outcome(client::BackupJobKind kind, std::string_view project, const client::BackupJob& status,
                        UiLanguage language)
{
    if (kind == client::BackupJobKind::backup) {
        std::string line = ui_text_format(language, UiTextId::backup_backed_up, {project});
        // A size of zero or below is shown as 0, since casting a negative one to unsigned would
        // turn it into a huge number.
        line += "\n" + embed_ltr(file_name_part(status.file), language) + std::string(Separator) +
            disk_size_text(status.size > 0 ? static_cast<std::uint64_t>(status.size) : 0);
        return {line, false, status.file};
    }
    if (kind == client::BackupJobKind::restore) {
        const std::string saved = status.saved_database.value_or("");
        if (!saved.empty())
            return {
                ui_text_format(language, UiTextId::restored_from_backup_todays_database, {project, saved}), false, {}};
        return {ui_text_format(language, UiTextId::restored_from_backup, {project}), false, {}};
    }
    return {ui_text_format(language, UiTextId::made_from_backup, {project}), false, {}};
}

}  // namespace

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

std::optional<std::uint32_t> job_percent(const nlohmann::json& status)
{
    const client::BackupJob job = client::read_backup_job(status);
    const std::uint64_t total = job.total_files;
    // A total of zero must leave here, before the division below. While a package command runs,
    // the file count says nothing about its progress.
    if (total == 0 || job.step.starts_with(CommandStep))
        return std::nullopt;
    const std::uint64_t files = job.files;
    // Divided first where the product would overflow; the cap makes the result the same.
    const std::uint64_t percent = files > UINT64_MAX / 100 ? 100 : files * 100 / total;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(percent, 100));
}

// Joins the parts that apply, in a fixed order: file count, database step, package installation,
// then what happens to the project meanwhile. A create job gets no such last part.
std::string job_progress_line(const nlohmann::json& status, UiLanguage language)
{
    std::string line;
    const client::BackupJob job = client::read_backup_job(status);
    const bool backup = job.backup;
    if (job.total_files > 0) {
        // Both numbers need named strings, because the array below holds views into them until
        // fill_template has run.
        const std::string files = std::to_string(job.files);
        const std::string all = std::to_string(job.total_files);
        const std::string_view arguments[] = {files, all};
        append_part(line, fill_template(ui_text(language, UiTextId::files), ArgumentMarks::none, arguments));
    }
    if (job.database == client::DatabaseStep::saving)
        append_part(line, ui_text(language, UiTextId::saving_database));
    else if (job.database == client::DatabaseStep::saved && backup)
        append_part(line, ui_text(language, UiTextId::database_saved));
    else if (job.database == client::DatabaseStep::loading)
        append_part(line, ui_text(language, UiTextId::loading_database));
    if (job.step.starts_with(CommandStep))
        append_part(line, ui_text(language, UiTextId::installing_packages));
    if (backup)
        append_part(line, ui_text(language, UiTextId::project_keeps_running));
    else if (job.kind == client::BackupJobKind::restore)
        append_part(line, ui_text(language, UiTextId::project_stopped_meanwhile));
    return line;
}

// The wording follows the caller's kind, not the one in the status, so it is right even when no
// status ever came.
JobOutcome job_outcome_text(client::BackupJobKind kind, std::string_view project, const nlohmann::json& status,
                            std::string_view error, UiLanguage language)
{
    const client::BackupJob job = client::read_backup_job(status);
    // A status that isn't an object can't count as cancelled or done, whatever state was read from
    // it.
    if (status.is_object() && job.state == client::JobState::cancelled)
        return cancelled_outcome(kind, project, job, language);
    if (status.is_object() && job.state == client::JobState::done)
        return done_outcome(kind, project, job, language);
    // The poll's own error comes first, then the job's, then a fixed text, so the failure message
    // never lacks a reason.
    std::string reason(error);
    if (reason.empty())
        reason = job.error.value_or("");
    if (reason.empty())
        reason = "no answer";
    return {ui_text_format(language, failure_id(kind), {project, reason}), true, {}};
}

}  // namespace zephrakon::window
