// How the main window wires its parts: the hooks each part is made with, and the window's side of
// what they ask (the update run, the first run's record, the dialogs' renames, the Shared sites
// card's keys and menu).
#include <string>
#include <utility>

#include "platform/ui/window_messages.h"
#include "window/firstrun/update_now_step.h"
#include "window/main/main_window.h"
#include "window/servers/php_page.h"
#include "window/shell/autostart_entry.h"
#include "window/shell/ui_text.h"
#include "window/update/update_start.h"

namespace zephrakon::window {

// The lambdas here and in the methods below capture this and read the members when called, not
// when made. The window must therefore outlive the parts that hold them, and a changed setting or
// snapshot is seen without wiring anything again.
ListHooks MainWindow::list_hooks()
{
    ListHooks hooks;
    hooks.busy = [this](const std::string& name) { return dialogs_.busy(name); };
    hooks.dismiss_error = [this] { dismiss_error_notice(); };
    return hooks;
}

// The openers get the window's notice and its editor settings as calls, so they need no pointer to
// the window itself.
OpenerHooks MainWindow::opener_hooks()
{
    OpenerHooks hooks;
    hooks.notice = [this](std::string_view text, bool error) { show_notice(text, error); };
    hooks.open_editor_settings = [this] { open_editor_settings(); };
    return hooks;
}

PanelHooks MainWindow::panel_hooks()
{
    PanelHooks hooks;
    // A wizard that doesn't exist yet counts as not covering the panel.
    hooks.covered = [this] { return wizard_ && wizard_->open(); };
    hooks.relayout = [this] { layout(); };
    hooks.forget_hover = [this] { hover_ = {}; };
    hooks.notice = [this](std::string_view text, bool error) { show_notice(text, error); };
    hooks.dismiss_error = [this] { dismiss_error_notice(); };
    hooks.couldnt_open = [this](std::string_view what) { openers_.couldnt_open(what); };
    hooks.quit = [this] { quit(); };
    // The row is looked up by name when the panel has closed. A negative row means that the
    // project isn't among the rows, and the focused row then stays where it was.
    hooks.closed = [this](const std::string& name) {
        if (int row = list_.row_of(name); row >= 0)
            list_.focus().focused_row = row;
        list_.set_scroll(list_.scroll());
    };
    hooks.focus_marks = [this] { return list_.focus().focus_marks; };
    hooks.show_focus_marks = [this] { list_.focus().focus_marks = true; };
    hooks.focus_search = [this] {
        if (auto* control = list_.search_line().control())
            control->focus();
    };
    hooks.busy = [this](const std::string& name) { return dialogs_.busy(name); };
    hooks.removing = [this](const std::string& name) { return dialogs_.removing(name); };
    hooks.remove = [this](const std::string& name) { dialogs_.begin(ProjectDialog::remove, name); };
    hooks.toggle_keep_running = [this](const std::string& name) { toggle_keep_running(name); };
    hooks.install_missing = [this](const std::string& name) { list_.install_missing(name); };
    hooks.open = [this](OpenKind kind, const ProjectInfo& project) { openers_.open(kind, project); };
    hooks.editor_name = [this] { return openers_.editor_name(); };
    // The settings are opened first, since settings_window() may have nothing to return before
    // that; the result is still tested.
    hooks.open_php_defaults = [this](const std::string& series) {
        open_settings();
        if (auto* settings = settings_window())
            window::show_php_defaults(*settings, series);
    };
    // False, also given when the settings window isn't there, leaves it to the panel to tell how
    // the copy went.
    hooks.env_copied = [this](bool copied) {
        return settings_window() != nullptr && settings_window()->env_copied(copied);
    };
    return hooks;
}

SharedSitesHooks MainWindow::shared_hooks()
{
    SharedSitesHooks hooks;
    hooks.covered = [this] { return wizard_ && wizard_->open(); };
    hooks.dismiss_error = [this] { dismiss_error_notice(); };
    hooks.explore_folder = [this](const std::string& folder) { openers_.explore_folder(folder); };
    hooks.open_settings = [this] { open_shared_settings(); };
    return hooks;
}

DialogHooks MainWindow::dialog_hooks()
{
    DialogHooks hooks;
    hooks.notice = [this](const std::string& text, bool error) { show_notice(text, error); };
    hooks.notice_with_file = [this](const std::string& text, const std::string& file) {
        show_notice_with_file(text, file);
    };
    hooks.quit = [this] { quit(); };
    // Answers with the flag's value at the moment of asking, so a dialog made before the window
    // began to quit still sees it.
    hooks.quitting = [this] { return quitting_; };
    hooks.forget_pointer = [this] {
        hover_ = {};
        pressed_ = {};
    };
    // Just notes the name, because the project may not be listed yet. apply_dialog_replies changes
    // the note if the project is renamed in the meantime.
    hooks.select_when_listed = [this](const std::string& name) { pending_selection_ = name; };
    return hooks;
}

UpdateBarHooks MainWindow::update_bar_hooks()
{
    UpdateBarHooks hooks;
    // The bar gives way to the first-run page, the wizard, a closing window or a lost service.
    hooks.hidden = [this] {
        // Both pointers are used without a test, so the first run and the wizard must exist before
        // the bar asks.
        return first_run_->page_open() || wizard_->open() || quitting_ || snapshot_.state != ConnectionState::connected;
    };
    hooks.notice = [this](const std::string& text, bool error) { show_notice(text, error); };
    hooks.announce = [this](const std::string& text) { access_.announce(text, false); };
    // Changes the window's own copy of the state, so the bar needn't wait for the next snapshot to
    // see the cancel.
    hooks.cancelled = [this] { snapshot_.update.state = client::UpdateState::idle; };
    hooks.update_now = [this] { update_now(); };
    // Tab goes on from the bar's place in the window's tab order. Other keys lead into the list,
    // where the first row takes the focus if no row had it; an empty list is left without a
    // focused row.
    hooks.focus_after = [this](bool tab) {
        if (tab) {
            tab_focus({FocusStop::update_bar, 0}, false);
            return;
        }
        list_.focus().focus_marks = true;
        if (list_.focus().focused_row < 0 && !list_.rows().empty())
            list_.focus().focused_row = 0;
        invalidate();
    };
    hooks.focus_before = [this] {
        if (auto* control = list_.search_line().control())
            control->focus();
        invalidate();
    };
    return hooks;
}

// done and save_done work on the same settings_ field, so a saved answer shows in the next call of
// done.
FirstRunHooks MainWindow::first_run_hooks()
{
    FirstRunHooks hooks;
    hooks.quitting = [this] { return quitting_; };
    hooks.done = [this] { return settings_.first_run_done; };
    hooks.language_choice = [this] { return static_cast<int>(settings_.language); };
    hooks.save_done = [this] { return save_first_run_done(); };
    hooks.opening = [this] { first_run_opening(); };
    hooks.notice = [this](const std::string& text, bool error) { show_notice(text, error); };
    hooks.open_wizard = [this] { open_wizard(); };
    hooks.add_existing_folder = [this] { add_existing_folder(); };
    return hooks;
}

MainWizardHooks MainWindow::wizard_hooks()
{
    MainWizardHooks hooks;
    hooks.show_error = [this](std::string_view text) { show_notice(text, true); };
    hooks.dismiss_error = [this] { dismiss_error_notice(); };
    hooks.open_in_studio = [this](const std::string& folder) { openers_.open_in_studio(folder, true); };
    hooks.forget_hover = [this] { hover_ = {}; };
    // The new project's row takes the focus first, then the project is selected. Both results are
    // dropped: the wizard isn't told if one of them fails.
    hooks.select_made = [this](const std::string& name) {
        (void)list_.focus_row_of(name);
        (void)select_project(name);
    };
    hooks.add_existing_folder = [this] { add_existing_folder(); };
    hooks.start_from_backup = [this] { dialogs_.start_from_backup(""); };
    hooks.relayout = [this] { layout(); };
    // The flag and the error go together, so an old failure isn't left beside templates that count
    // as not loaded.
    hooks.forget_templates = [this] {
        snapshot_.templates_loaded = false;
        snapshot_.templates_error.clear();
    };
    hooks.forget_create_job = [this] { snapshot_.create_job = {}; };
    return hooks;
}

// Gathers what could stand in the way and lets update_now_step decide. Of the answers other than
// start, only waiting for the trash is told to the user; the rest end quietly.
void MainWindow::update_now()
{
    UpdateNowWindow facts;
    facts.closing = quitting_ || uninstall_after_quit_;
    facts.worker = worker_ != nullptr;
    facts.job_dialog = dialogs_.job_dialog_open();
    facts.settings_question = settings_host_.modal_open();
    facts.trash_moving = dialogs_.trash_busy();
    // Copied, so the step is decided on the same status that later names the file to start.
    const client::UpdateStatus status = snapshot_.update;
    const UpdateNowStep step = update_now_step(facts, status);
    if (step == UpdateNowStep::wait_for_trash) {
        show_window();
        show_notice(ui_text(language_, UiTextId::wait_until_folder_in_trash), true);
    }
    if (step != UpdateNowStep::start)
        return;
    // The update run starts from a copy of the program, never from the folder it replaces. It
    // takes the instance as --instance does: without the service's own prefix.
    if (auto started = start_update_run({status.file, instance_from_service_name(instance_), language_}); !started) {
        // The window is brought up first, so the notice can be seen even if the window was hidden.
        // It stays open, since quitting_ hasn't been set yet.
        show_window();
        show_notice(ui_text_format(language_, UiTextId::couldnt_start_update, {started.error()}), true);
        return;
    }
    // The update run waits for this window to go before it installs.
    quitting_ = true;
    // Comes after quitting_ is set, so whatever asks the quitting hooks while the window goes away
    // gets the right answer.
    window_->destroy();
}

// An empty result means saved, or that there was nothing to save; otherwise it holds the error's
// text.
std::optional<std::string> MainWindow::save_first_run_done()
{
    if (settings_.first_run_done)
        return std::nullopt;
    // Set before the write and kept even if that fails, so the first run counts as done for as
    // long as this window lives.
    settings_.first_run_done = true;
    std::string kept_name;
    if (auto saved = write_window_prefs(data_folder_, settings_, kept_name); !saved)
        return saved.error();
    return std::nullopt;
}

void MainWindow::first_run_opening()
{
    // The page covers the panel and the wizard: a PHP tab's unsaved edits can't be asked about
    // behind it.
    if (wizard_->open())
        wizard_->flow().close();
    (void)panel_.leave_php_tab(false, {LeaveKind::close_panel, PanelTab::general, {}});
    // Follows the forced leave above, so the close isn't held back by a question about the PHP
    // tab.
    close_project_panel();
}

// focused_name belongs to the caller and is changed in place. The pairs are applied in order, so a
// rename from a to b followed by one from b to c leaves c.
void MainWindow::apply_dialog_replies(Snapshot& copy, std::string& focused_name)
{
    // Whatever the window keeps under the old name takes the new one.
    for (const auto& [old_name, new_name] : dialogs_.apply_replies(copy)) {
        if (focused_name == old_name)
            focused_name = new_name;
        list_.marks().rename(old_name, new_name);
        panel_.rename(old_name, new_name);
        if (pending_selection_ == old_name)
            pending_selection_ = new_name;
    }
}

// shared_ handles the key itself and returns what is left for the window to do. An activated
// element needs just the repaint; a key it doesn't know returns without one.
void MainWindow::shared_key(std::uint32_t key)
{
    switch (shared_.key(key)) {
    case SharedKeyAction::moved:
        list_.focus().focus_marks = true;
        break;
    case SharedKeyAction::to_search:
        if (auto* control = list_.search_line().control())
            control->focus();
        break;
    case SharedKeyAction::to_list:
        // Enters the list at its last row: five rows give 4. An empty list gives -1, which
        // elsewhere in the window means that no row is focused.
        list_.focus().focused_row = static_cast<int>(list_.rows().size()) - 1;
        list_.focus().focus_marks = true;
        break;
    case SharedKeyAction::activate:
        break;
    case SharedKeyAction::close_panel:
        close_project_panel();
        break;
    case SharedKeyAction::refresh:
        if (worker_)
            worker_->refresh();
        break;
    default:
        return;
    }
    invalidate();
}

// A menu closed without a choice does nothing. The folder is read from the snapshot after the menu
// closes, so it is the one known at that moment.
void MainWindow::shared_menu(std::int32_t x, std::int32_t y)
{
    auto command = pick_from_menu(shared_menu_items(snapshot_.shared), {}, x, y);
    if (!command)
        return;
    switch (*command) {
    case MenuCommand::open_in_browser:
        shared_.open_in_browser();
        break;
    case MenuCommand::open_folder:
        openers_.explore_folder(snapshot_.shared.dir);
        break;
    case MenuCommand::settings:
        open_shared_settings();
        break;
    default:
        break;
    }
}

}  // namespace zephrakon::window
