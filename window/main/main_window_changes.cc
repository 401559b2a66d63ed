// The main window's side of renaming and removing a project: the flows' hooks into the window,
// their questions as modal dialogs, and what a rename changes of what the window keeps by name.
#include "window/main/main_window.h"

namespace zephrakon::window {

// Does its work once: with changes_ already set a second call returns and leaves the running flows
// alone. The hooks look at worker_ and window_ when they are called, not now, so a request sent
// while there is no worker is dropped quietly.
void MainWindow::make_project_changes()
{
    if (changes_)
        return;
    ProjectChangeHooks hooks;
    // The explicit return type hands out the window's own snapshot; without it the lambda would
    // deduce a value and copy the snapshot on every call.
    hooks.snapshot = [this]() -> const Snapshot& { return snapshot_; };
    hooks.send = [this](const client::Request& request, const std::string& label) {
        if (worker_)
            worker_->send(request, label);
    };
    hooks.notice = [this](const std::string& text, bool error) { show_notice(text, error); };
    hooks.refresh = [this] {
        if (worker_)
            worker_->refresh();
    };
    hooks.quit = [this] { quit(); };
    // With pressed_ emptied, a button release that comes after the change matches no earlier
    // press, so on_button_up activates nothing.
    hooks.repaint = [this] {
        hover_ = {};
        pressed_ = {};
        if (window_)
            window_->invalidate();
    };
    hooks.ask_remove = [this](const RemoveQuestion& question, bool& drop_database, bool& move_folder) {
        return ask_remove_project(window_.get(), right_to_left_, question, drop_database, move_folder);
    };
    hooks.ask_rename = [this](const std::string& current, const RenameCheck& check, std::string& new_name,
                              bool& rename_folder) {
        return ask_rename_project(window_.get(), right_to_left_, current, check, new_name, rename_folder);
    };
    changes_ = std::make_unique<ProjectChanges>(std::move(hooks), language_, data_folder_);
    // The project menu's and the panel's entries.
    dialogs_.rename = [this](const std::string& name) { ask_rename(name); };
    dialogs_.remove = [this](const std::string& name) { begin_remove(name); };
    dialogs_.back_up = [this](const std::string& name) { back_up_project(name); };
    dialogs_.restore = [this](const std::string& name) { restore_project(name); };
}

void MainWindow::begin_remove(const std::string& name)
{
    if (changes_ && !quitting_)
        changes_->begin_remove(name);
}

void MainWindow::ask_rename(const std::string& name)
{
    if (changes_ && !quitting_)
        changes_->ask_rename(name);
}

// A project is busy while its backup plan is pending or waiting, or while a rename or removal flow
// holds it.
bool MainWindow::project_busy(const std::string& name) const
{
    bool backing_up = pending_plan_ == name || (waiting_plan_ && waiting_plan_->name == name);
    return backing_up || (changes_ && changes_->busy(name));
}

// Pairs are handled in the order apply gives them, so renames chain: with a to b and then b to c,
// a selection of a ends as c.
void MainWindow::apply_project_changes(Snapshot& copy, std::string& focused_name)
{
    if (!changes_)
        return;
    // Whatever the window keeps under the old name takes the new one.
    for (const auto& [old_name, new_name] : changes_->apply(copy)) {
        if (focused_name == old_name)
            focused_name = new_name;
        php_.rename_project(old_name, new_name);
        marks_.rename(old_name, new_name);
        rename_pending_uses(old_name, new_name);
        if (selected_ == old_name) {
            // The worker is told as well; changing selected_ alone would leave it with the old
            // name.
            selected_ = new_name;
            if (worker_)
                worker_->select_project(new_name);
        }
        if (pending_selection_ == old_name)
            pending_selection_ = new_name;
    }
}

}  // namespace zephrakon::window
