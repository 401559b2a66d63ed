// The main window's backups: the plan asked of the service, the backup, restore and new-project
// questions, their jobs behind the progress dialog, and the notice that says how each ended.
#include <filesystem>
#include <utility>

#include "client/job_state.h"
#include "client/requests.h"
#include "core/protocol/methods.h"
#include "window/jobs/backup_dialogs.h"
#include "window/jobs/backup_summary.h"
#include "window/main/main_window.h"
#include "window/projects/project_rules.h"
#include "window/projects/remove_question.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

// Labels the plan requests so their replies can be told from others. For a project "blog" the
// label is the prefix followed by "blog", and cutting off the prefix's length gives the name back.
constexpr std::string_view kPlanPrefix = "backup-plan\n";

}  // namespace

// Lets one backup flow run at a time: a plan still awaited blocks a new start just as an open job
// dialog does.
bool MainWindow::backup_flow_may_start() const
{
    return worker_ && !quitting_ && snapshot_.state == ConnectionState::connected && !job_dialog_open_ &&
        pending_plan_.empty() && !(changes_ && changes_->question_open());
}

// Only asks for the plan. The question comes later, once apply_backup_replies has found the reply
// and open_backup_file runs.
void MainWindow::back_up_project(const std::string& name)
{
    if (!backup_flow_may_start() || project_busy(name) || find_project(name) == nullptr)
        return;
    pending_plan_ = name;
    worker_->send(client::requests::backup_plan(name), std::string(kPlanPrefix) + name);
}

void MainWindow::apply_backup_replies(Snapshot& copy)
{
    auto& results = copy.method_results;
    // The loop header has no increment: a foreign entry is stepped over by hand, while erase
    // returns the next one. Incrementing as well would skip entries.
    for (auto entry = results.begin(); entry != results.end();) {
        if (entry->method != core::protocol::methods::BackupPlan || !entry->label.starts_with(kPlanPrefix)) {
            ++entry;
            continue;
        }
        const std::string name = entry->label.substr(kPlanPrefix.size());
        // A reply for a project no longer waited for is still removed, but otherwise ignored.
        if (name == pending_plan_) {
            pending_plan_.clear();
            auto plan = entry->error.empty() && entry->result ? client::read_backup_plan(*entry->result) : std::nullopt;
            if (plan) {
                // The plan is parked and a message posted, so the modal question doesn't run in
                // the middle of this loop.
                waiting_plan_ = std::move(plan);
                if (window_)
                    (void)window_->post_target().post(OpenBackupMessage, 0, 0);
            } else {
                // "no answer" covers both a missing result and one that can't be read as a plan.
                const std::string reason = entry->error.empty() ? std::string("no answer") : entry->error;
                show_notice(ui_text_format(language_, UiTextId::couldnt_back_up, {name, reason}), true);
            }
        }
        entry = results.erase(entry);
    }
    // Picks up a file given to open_backup before the connection was there. The state tested is
    // that of the incoming copy, not of snapshot_.
    if (!pending_backup_file_.empty() && copy.state == ConnectionState::connected && !job_dialog_open_ && window_)
        (void)window_->post_target().post(OpenBackupMessage, 0, 0);
}

// Holds one file: a second one opened before the first has started replaces it.
void MainWindow::open_backup(const std::string& file)
{
    pending_backup_file_ = file;
    if (window_ && snapshot_.state == ConnectionState::connected)
        (void)window_->post_target().post(OpenBackupMessage, 0, 0);
}

// Handles one piece of waiting work per call, a plan before a file, and posts the message again if
// something is left.
void MainWindow::open_backup_file()
{
    if (job_dialog_open_ || quitting_ || (changes_ && changes_->question_open()))
        return;
    if (waiting_plan_) {
        const client::BackupPlan plan = std::move(*waiting_plan_);
        // Moving the plan out leaves the optional still holding a value, so without the reset the
        // same question would come up again.
        waiting_plan_.reset();
        job_dialog_open_ = true;
        const auto answer = ask_backup(window_.get(), language_, plan);
        std::optional<JobResult> result;
        if (answer && worker_)
            result = run_job(window_.get(), language_, client::BackupJobKind::backup, plan.name, instance_,
                             backup_start_request(plan, answer->file, answer->include_database, answer->leave_out));
        // There is no result when the question was cancelled or the worker has gone, and then no
        // notice appears.
        if (result)
            show_job_outcome(client::BackupJobKind::backup, plan.name, *result);
        end_job_flow();
        if (quitting_)
            return;
    } else if (!pending_backup_file_.empty() && worker_ && snapshot_.state == ConnectionState::connected) {
        // The file is taken out before the flow starts; left in place, it would make the check
        // below post the message again for the same file.
        start_from_backup(std::exchange(pending_backup_file_, {}));
    }
    if (waiting_plan_ || !pending_backup_file_.empty())
        (void)window_->post_target().post(OpenBackupMessage, 0, 0);
}

void MainWindow::restore_project(const std::string& name)
{
    const ProjectInfo* project = find_project(name);
    if (!backup_flow_may_start() || project_busy(name) || project == nullptr)
        return;
    // Stays empty for a project that doesn't use MariaDB.
    const std::string database = uses_mariadb(*project) ? shown_database_name(*project) : std::string();
    job_dialog_open_ = true;
    const auto last = last_backups_.find(name);
    const auto answer = ask_restore(window_.get(), language_, name, database, backups_folder_text(),
                                    last == last_backups_.end() ? std::string() : last->second);
    std::optional<JobResult> result;
    // Worker and connection are tested again because the question may have stood open while either
    // was lost.
    if (answer && worker_ && snapshot_.state == ConnectionState::connected)
        result = run_job(
            window_.get(), language_, client::BackupJobKind::restore, name, instance_,
            client::requests::backup_restore(name, answer->file, answer->files, answer->database, answer->install));
    if (result)
        show_job_outcome(client::BackupJobKind::restore, name, *result);
    end_job_flow();
}

void MainWindow::start_from_backup(const std::string& file)
{
    if (!backup_flow_may_start())
        return;
    // The service's own projects folder: the new project goes where the service puts it.
    const std::string parent = snapshot_.projects_dir;
    const std::vector<ProjectInfo> projects = snapshot_.projects;
    // Captures copies, so the check keeps working on the same list while the dialog is open, even
    // if the snapshot is replaced. A name is taken if a project has it or the folder already
    // contains it; a file system error counts as not there instead of throwing.
    const NameTaken taken = [projects, parent](const std::string& name) {
        std::error_code ignored;
        return project_name_taken(projects, name) ||
            (!parent.empty() && std::filesystem::exists(std::filesystem::path(parent) / name, ignored));
    };
    job_dialog_open_ = true;
    const auto answer = ask_from_backup(window_.get(), language_, file, parent, taken);
    std::optional<JobResult> result;
    if (answer && worker_)
        result = run_job(window_.get(), language_, client::BackupJobKind::create, answer->name, instance_,
                         client::requests::project_from_backup(answer->file, answer->install, answer->name));
    if (result) {
        show_job_outcome(client::BackupJobKind::create, answer->name, *result);
        // The new project is marked for selection only if the job finished as done.
        if (client::read_job_state(result->status) == client::JobState::done)
            pending_selection_ = answer->name;
    }
    end_job_flow();
}

// Ends each flow that set job_dialog_open_. A quit put off during the job happens here, with its
// flag cleared first so it runs once.
void MainWindow::end_job_flow()
{
    job_dialog_open_ = false;
    if (std::exchange(quit_after_job_, false))
        quit();
}

void MainWindow::show_job_outcome(client::BackupJobKind kind, const std::string& name, const JobResult& result)
{
    const JobOutcome outcome = job_outcome_text(kind, name, result.status, result.error, language_);
    // Remembered even when the outcome is a failure; restore_project passes it to its question.
    // The notice with the file appears only on success.
    if (!outcome.file.empty())
        last_backups_[name] = outcome.file;
    if (!outcome.file.empty() && !outcome.failed)
        show_notice_with_file(outcome.text, outcome.file);
    else
        show_notice(outcome.text, outcome.failed);
    if (worker_)
        worker_->refresh();
}

}  // namespace zephrakon::window
