// The main window's project dialogs: the rename and removal flows' hooks into the window, their
// questions as modal dialogs, the plan asked of the service, the backup, restore and new-project
// questions, their jobs behind the progress dialog, and the notice that says how each ended.
#include "window/main/main_dialogs.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "client/requests.h"
#include "window/jobs/backup_dialog.h"
#include "window/jobs/backup_dialog_texts.h"
#include "window/jobs/backup_job_texts.h"
#include "window/jobs/backup_summary.h"
#include "window/jobs/from_backup_dialog.h"
#include "window/jobs/restore_dialog.h"
#include "window/projects/project_rules.h"
#include "window/projects/remove_question.h"
#include "window/shell/remove_dialog.h"
#include "window/shell/rename_dialog.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

const ProjectInfo* find_project(const Snapshot& snapshot, const std::string& name)
{
    for (const auto& project : snapshot.projects) {
        if (project.name == name)
            return &project;
    }
    return nullptr;
}

}  // namespace

MainDialogs::MainDialogs(MainView& view, std::string instance, std::optional<std::filesystem::path> data_folder,
                         DialogHooks hooks)
    : view_(view)
    , instance_(std::move(instance))
    , data_folder_(std::move(data_folder))
    , hooks_(std::move(hooks))
{
}

void MainDialogs::on_window_made(UiLanguage language, TrashMover::Announce trash_arrived)
{
    make_changes();
    changes_->set_language(language);
    changes_->set_trash_target(std::move(trash_arrived));
}

void MainDialogs::make_changes()
{
    if (changes_)
        return;
    ProjectChangeHooks hooks;
    hooks.snapshot = [this]() -> const Snapshot& { return view_.snapshot(); };
    hooks.send = [this](const client::Request& request) -> RequestId {
        auto* worker = view_.worker();
        return worker != nullptr ? worker->send(request, ServiceWorker::Repeat::not_while_out) : 0;
    };
    hooks.notice = [this](const std::string& text, bool error) { hooks_.notice(text, error); };
    hooks.refresh = [this] {
        if (auto* worker = view_.worker())
            worker->refresh();
    };
    hooks.quit = [this] { hooks_.quit(); };
    hooks.repaint = [this] {
        hooks_.forget_pointer();
        view_.invalidate();
    };
    hooks.ask_remove = [this](const RemoveQuestion& question, bool& drop_database, bool& move_folder) {
        return ask_remove_project(view_.native(), view_.right_to_left(), question, drop_database, move_folder);
    };
    hooks.ask_rename = [this](const std::string& current, const RenameCheck& check, std::string& new_name,
                              bool& rename_folder) {
        return ask_rename_project(view_.native(), view_.right_to_left(), current, check, new_name, rename_folder);
    };
    changes_ = std::make_unique<ProjectChanges>(std::move(hooks), view_.language(), data_folder_);
}

void MainDialogs::begin(ProjectDialog dialog, const std::string& name)
{
    const auto& snapshot = view_.snapshot();
    if (!changes_ || snapshot.state != ConnectionState::connected || find_project(snapshot, name) == nullptr)
        return;
    hooks_.forget_pointer();
    switch (dialog) {
    case ProjectDialog::rename:
        ask_rename(name);
        break;
    case ProjectDialog::back_up:
        back_up(name);
        break;
    case ProjectDialog::restore:
        restore(name);
        break;
    case ProjectDialog::remove:
        begin_remove(name);
        break;
    }
}

void MainDialogs::begin_remove(const std::string& name)
{
    if (changes_ && !hooks_.quitting())
        changes_->begin_remove(name);
}

void MainDialogs::ask_rename(const std::string& name)
{
    if (changes_ && !hooks_.quitting())
        changes_->ask_rename(name);
}

bool MainDialogs::busy(const std::string& name) const
{
    bool backing_up = pending_plan_ == name || (waiting_plan_ && waiting_plan_->name == name);
    return backing_up || (changes_ && changes_->busy(name));
}

bool MainDialogs::quit_may_go_now()
{
    if (job_dialog_open_) {
        if (!std::exchange(quit_after_job_, true))
            hooks_.notice(std::string(ui_text(view_.language(), UiTextId::zephrakon_quits_once_job_has)), false);
        return false;
    }
    return !changes_ || changes_->quit_may_go_now();
}

void MainDialogs::on_trash_message()
{
    if (changes_)
        changes_->on_trash_message();
}

std::vector<std::pair<std::string, std::string>> MainDialogs::apply_replies(Snapshot& copy)
{
    std::vector<std::pair<std::string, std::string>> renames;
    if (changes_)
        renames = changes_->apply(copy);
    auto& results = copy.method_results;
    auto entry = std::find_if(results.begin(), results.end(),
                              [&](const MethodResult& result) { return result.request == plan_request_; });
    if (plan_request_ != 0 && entry != results.end()) {
        plan_request_ = 0;
        const std::string name = std::move(pending_plan_);
        pending_plan_.clear();
        auto plan = entry->error.empty() && entry->result ? client::read_backup_plan(*entry->result) : std::nullopt;
        if (plan) {
            waiting_plan_ = std::move(plan);
            post_open_backup();
        } else {
            const std::string reason = entry->error.empty() ? std::string("no answer") : entry->error;
            hooks_.notice(ui_text_format(view_.language(), UiTextId::couldnt_back_up, {name, reason}), true);
        }
        results.erase(entry);
    }
    if (!pending_backup_file_.empty() && copy.state == ConnectionState::connected && !job_dialog_open_)
        post_open_backup();
    return renames;
}

void MainDialogs::post_open_backup() const
{
    if (auto* window = view_.native())
        (void)window->post_target().post(OpenBackupMessage, 0, 0);
}

bool MainDialogs::backup_may_start() const
{
    return view_.worker() && !hooks_.quitting() && view_.snapshot().state == ConnectionState::connected &&
        !job_dialog_open_ && pending_plan_.empty() && !(changes_ && changes_->question_open());
}

void MainDialogs::back_up(const std::string& name)
{
    if (!backup_may_start() || busy(name) || find_project(view_.snapshot(), name) == nullptr)
        return;
    pending_plan_ = name;
    plan_request_ = view_.worker()->send(client::requests::backup_plan(name), ServiceWorker::Repeat::not_while_out);
}

void MainDialogs::open_backup(const std::string& file)
{
    pending_backup_file_ = file;
    if (view_.snapshot().state == ConnectionState::connected)
        post_open_backup();
}

void MainDialogs::on_open_backup_message()
{
    if (job_dialog_open_ || hooks_.quitting() || (changes_ && changes_->question_open()))
        return;
    if (waiting_plan_) {
        run_backup_question();
        if (hooks_.quitting())
            return;
    } else if (!pending_backup_file_.empty() && view_.worker() &&
               view_.snapshot().state == ConnectionState::connected) {
        start_from_backup(std::exchange(pending_backup_file_, {}));
    }
    if (waiting_plan_ || !pending_backup_file_.empty())
        post_open_backup();
}

void MainDialogs::run_backup_question()
{
    const client::BackupPlan plan = std::move(*waiting_plan_);
    waiting_plan_.reset();
    job_dialog_open_ = true;
    const auto language = view_.language();
    const auto answer = ask_backup(view_.native(), language, plan);
    std::optional<JobResult> result;
    if (answer && view_.worker())
        result = run_job(view_.native(), language, client::BackupJobKind::backup, plan.name, instance_,
                         backup_start_request(plan, answer->file, answer->include_database, answer->leave_out));
    if (result)
        show_outcome(client::BackupJobKind::backup, plan.name, *result);
    end_job_flow();
}

void MainDialogs::restore(const std::string& name)
{
    const ProjectInfo* project = find_project(view_.snapshot(), name);
    if (!backup_may_start() || busy(name) || project == nullptr)
        return;
    const std::string database = uses_mariadb(*project) ? shown_database_name(*project) : std::string();
    job_dialog_open_ = true;
    const auto language = view_.language();
    const auto last = last_backups_.find(name);
    const auto answer = ask_restore(view_.native(), language, name, database, backups_folder_text(),
                                    last == last_backups_.end() ? std::string() : last->second);
    std::optional<JobResult> result;
    if (answer && view_.worker() && view_.snapshot().state == ConnectionState::connected)
        result = run_job(
            view_.native(), language, client::BackupJobKind::restore, name, instance_,
            client::requests::backup_restore(name, answer->file, answer->files, answer->database, answer->install));
    if (result)
        show_outcome(client::BackupJobKind::restore, name, *result);
    end_job_flow();
}

void MainDialogs::start_from_backup(const std::string& file)
{
    if (!backup_may_start())
        return;
    // The service's own projects folder: the new project goes where the service puts it.
    const std::string parent = view_.snapshot().projects_dir;
    const std::vector<ProjectInfo> projects = view_.snapshot().projects;
    const NameTaken taken = [projects, parent](const std::string& name) {
        std::error_code ignored;
        return project_name_taken(projects, name) ||
            (!parent.empty() && std::filesystem::exists(std::filesystem::path(parent) / name, ignored));
    };
    job_dialog_open_ = true;
    const auto language = view_.language();
    const auto answer = ask_from_backup(view_.native(), language, file, parent, taken);
    std::optional<JobResult> result;
    if (answer && view_.worker())
        result = run_job(view_.native(), language, client::BackupJobKind::create, answer->name, instance_,
                         client::requests::project_from_backup(answer->file, answer->install, answer->name));
    if (result) {
        show_outcome(client::BackupJobKind::create, answer->name, *result);
        if (client::read_job_state(result->status) == client::JobState::done)
            hooks_.select_when_listed(answer->name);
    }
    end_job_flow();
}

void MainDialogs::end_job_flow()
{
    job_dialog_open_ = false;
    if (std::exchange(quit_after_job_, false))
        hooks_.quit();
}

void MainDialogs::show_outcome(client::BackupJobKind kind, const std::string& name, const JobResult& result)
{
    const JobOutcome outcome = job_outcome_text(kind, name, result.status, result.error, view_.language());
    if (!outcome.file.empty())
        last_backups_[name] = outcome.file;
    if (!outcome.file.empty() && !outcome.failed)
        hooks_.notice_with_file(outcome.text, outcome.file);
    else
        hooks_.notice(outcome.text, outcome.failed);
    if (auto* worker = view_.worker())
        worker->refresh();
}

}  // namespace zephrakon::window
