// What the project panel's elements and keys do: the close button and the tabs, the open row,
// the version menus, the .env lines and phpMyAdmin, keep running and removal.
#include <algorithm>

#include "client/cms_studio.h"
#include "client/database_replies.h"
#include "client/requests.h"
#include "core/desktop/desktop_entries.h"
#include "core/encodings/text_direction.h"
#include "core/protocol/methods.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/instance_lock.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/window_messages.h"
#include "window/main/main_window.h"
#include "window/panel/panel_keys.h"
#include "window/panel/phpmyadmin_page.h"
#include "window/projects/folder_paths.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

// Mouse targets and the activate key end up here. A target made for another project is dropped,
// because its index would point into the wrong layout.
void MainWindow::panel_button(const HitTarget& target)
{

    const auto* project = selected_project();
    if (project == nullptr || target.name != selected_)
        return;
    // A copy, so the name given to the calls below stays whole even if one of them changes
    // selected_.
    auto name = selected_;
    auto connected = snapshot_.state == window::ConnectionState::connected && worker_;
    switch (static_cast<PanelHitKind>(target.kind)) {
    case PanelHitKind::close:
        close_project_panel();
        break;
    case PanelHitKind::link:
        open_project(OpenKind::browser);
        break;
    case PanelHitKind::tab:
        // The index comes from an earlier hit and the layout may have changed since, so both ends
        // are checked. The negative test must come before the cast, which would turn -1 into a
        // huge number.
        if (target.index >= 0 && target.index < static_cast<int>(panel_layout_.tabs.size()))
            choose_panel_tab(panel_layout_.tabs[static_cast<std::size_t>(target.index)].second);
        break;
    case PanelHitKind::open:
        if (target.index >= 0 && target.index < static_cast<int>(panel_layout_.open_buttons.size()))
            open_project(panel_layout_.open_buttons[static_cast<std::size_t>(target.index)].second);
        break;
    case PanelHitKind::version:
        // show_versions_menu checks the upper end itself.
        if (target.index >= 0)
            show_versions_menu(static_cast<std::size_t>(target.index));
        break;
    case PanelHitKind::copy_env:
        // The click just sends the request. apply_panel_snapshot puts the lines on the clipboard
        // once a snapshot brings them.
        if (connected) {
            dismiss_error_notice();
            worker_->database_login(name);
        }
        break;
    case PanelHitKind::phpmyadmin:
        open_phpmyadmin();
        break;
    case PanelHitKind::keep_running:
        toggle_keep_running(name);
        break;
    case PanelHitKind::remove:
        begin_project_dialog(dialogs_.remove, name);
        break;
    // Kinds not named above are left to the PHP tab.
    default:
        php_command(target);
        break;
    }
}

void MainWindow::begin_project_dialog(const std::function<void(const std::string&)>& hook, const std::string& name)
{
    // The hook may be unset, and the project may have left the list since the panel was drawn;
    // both end quietly.
    if (!hook || snapshot_.state != window::ConnectionState::connected || find_project(name) == nullptr)
        return;
    // Cleared before the hook runs, so a press or hover from before the dialog doesn't live on
    // after it.
    hover_ = {};
    pressed_ = {};
    hook(name);
}

void MainWindow::open_project(OpenKind kind)
{
    const auto* project = selected_project();
    if (project == nullptr)
        return;
    auto folder = project->path;
    switch (kind) {
    case OpenKind::browser: {
        // The address opens only while connected and only if it passes is_local_address; otherwise
        // the click does nothing.
        if (snapshot_.state == window::ConnectionState::connected && window::is_local_address(project->address))
            (void)open_address(project->address);
        break;
    }
    case OpenKind::folder:
        explore_folder(folder);
        break;
    case OpenKind::terminal:
        open_terminal_in(folder);
        break;
    case OpenKind::editor:
        open_in_editor(folder);
        break;
    case OpenKind::download:
        install_missing_runtimes(project->name);
        break;
    // The remaining kinds open in the studio. Passing false for quiet means that a missing studio
    // is told to the user.
    default:
        open_project_with(folder, false);
        break;
    }
}

// quiet silences one case, a studio that isn't found. A missing folder and a failed start are
// shown either way.
void MainWindow::open_project_with(const std::string& folder, bool quiet)
{
    if (!window::folder_exists(folder)) {
        show_couldnt_open(folder);
        return;
    }
    auto studio = client::find_cms_studio(core::program_search_from_environment());
    if (!studio && quiet)
        return;
    // An empty reason stands for success in the test below. That is why a failure without a text
    // of its own gets a fixed one: left empty, it would pass as a successful start.
    std::string reason;
    if (!studio)
        reason = window::ui_text(language_, UiTextId::isnt_there_any_more);
    else if (auto opened = client::open_in_cms_studio(*studio, folder); !opened)
        reason = opened.error().empty() ? std::string("it didn't start") : opened.error();
    if (reason.empty())
        return;
    // In a right-to-left sentence the Latin name is forced left to right and the reason is
    // isolated, so neither upsets the order of the words around it.
    std::string name = right_to_left_ ? core::force_ltr("ZephCMS Studio") : "ZephCMS Studio";
    auto why = right_to_left_ ? core::isolate_direction(reason) : reason;
    show_notice(window::ui_text_format(language_, UiTextId::project_couldnt_open, {name, why}), true);
}

void MainWindow::switch_panel_tab(int delta)
{
    const auto* project = selected_project();
    if (project == nullptr)
        return;
    auto tabs = project_panel_tabs(*project);
    auto n = static_cast<int>(tabs.size());
    auto found = std::find(tabs.begin(), tabs.end(), current_tab_);
    // In C++ the remainder of a negative number is negative or zero, so n is added before the
    // second remainder. With four tabs, going back from the first gives (-1 + 4) % 4 = 3, the
    // last. If the current tab isn't in the list, counting starts from 0.
    int position =
        found == tabs.end() ? ((delta % n) + n) % n : ((static_cast<int>(found - tabs.begin()) + delta) % n + n) % n;
    choose_panel_tab(tabs[static_cast<std::size_t>(position)]);
    // Set whether or not the switch went through, since choose_panel_tab may be held back by the
    // PHP tab.
    panel_focus_ = 0;
    focus_.focus_marks = true;
    if (window_)
        window_->invalidate();
}

// The element's rectangle comes from the PHP layout only while that tab is current and active.
// set_panel_scroll limits the offset and lays out again if it changed.
void MainWindow::scroll_panel_into_view(const PanelHit& hit)
{
    const auto* php = current_tab_ == PanelTab::php && php_.active() ? &php_layout_ : nullptr;
    auto rect = panel_element_rect(panel_layout_, php, hit);
    set_panel_scroll(scroll_into_view(rect, panel_layout_.viewport, panel_scroll_, metrics_.dpi));
}

// False tells the caller that the key meant nothing to the panel; handled keys return true after a
// repaint.
bool MainWindow::panel_key(std::uint32_t key)
{
    // The focus order is read from the layout, so a layout made for another project has to be
    // replaced first.
    if (panel_layout_.name != selected_ && window_)
        build_panel_layout();
    // panel_focus_ is an index into this very list. The moved and activate cases use the same copy
    // that panel_key_action was given.
    auto order = panel_focus();
    PanelKey input{key, modifier_held(VK_SHIFT), modifier_held(VK_CONTROL)};
    auto action = panel_key_action(order, panel_focus_, input, right_to_left_, is_wide(panel_frame()));
    // A page keeps 40 of the viewport in sight and is at least 40 long: a height of 500 moves by
    // 460, a height of 60 by 40.
    auto page = std::max(40, panel_layout_.viewport.height() - 40);
    auto tabs = selected_project() ? project_panel_tabs(*selected_project()) : std::vector<PanelTab>{};
    switch (action) {
    case PanelKeyAction::moved: {
        const auto& hit = order[static_cast<std::size_t>(panel_focus_)];
        // Scrolling comes first because it may lay the panel out again, and the box below takes
        // the focus only if its control is visible.
        scroll_panel_into_view(hit);
        if (hit.kind == PanelHitKind::php_line && hit.index >= 0) {
            auto* box = php_.box_at(static_cast<std::size_t>(hit.index));
            if (box != nullptr && box->control() != nullptr && box->control()->visible()) {
                box->control()->focus();
                box->control()->select_all();
            }
        }
        focus_.focus_marks = true;
        break;
    }
    case PanelKeyAction::to_list:
        focus_.focus_marks = true;
        break;
    case PanelKeyAction::to_search:
        if (auto* control = search_.control())
            control->focus();
        break;
    case PanelKeyAction::activate: {
        const auto& hit = order[static_cast<std::size_t>(panel_focus_)];
        // Goes through panel_button with a target like the mouse's, so keys and clicks share the
        // same checks.
        panel_button({static_cast<HitKind>(hit.kind), hit.index, selected_});
        break;
    }
    case PanelKeyAction::close:
        close_project_panel();
        break;
    case PanelKeyAction::page_up:
    case PanelKeyAction::page_down:
        set_panel_scroll(panel_scroll_ + (action == PanelKeyAction::page_up ? -page : page));
        break;
    case PanelKeyAction::first_tab:
    case PanelKeyAction::last_tab:
        // Empty when no project is selected; front and back need at least one tab.
        if (!tabs.empty())
            choose_panel_tab(action == PanelKeyAction::first_tab ? tabs.front() : tabs.back());
        panel_focus_ = 0;
        focus_.focus_marks = true;
        break;
    case PanelKeyAction::scroll_top:
        set_panel_scroll(0);
        break;
    case PanelKeyAction::scroll_bottom:
        set_panel_scroll(panel_layout_.content_height);
        break;
    case PanelKeyAction::previous_tab:
    case PanelKeyAction::next_tab:
        switch_panel_tab(action == PanelKeyAction::next_tab ? 1 : -1);
        break;
    case PanelKeyAction::refresh:
        if (worker_)
            worker_->refresh();
        break;
    default:
        return false;
    }
    if (window_)
        window_->invalidate();
    return true;
}

}  // namespace zephrakon::window

namespace zephrakon::window {

void MainWindow::show_versions_menu(std::size_t row_index)
{
    // The rows and the cells are made at different moments, so the index has to fit both.
    if (row_index >= panel_rows_.size() || row_index >= panel_layout_.version_cells.size() || !worker_ ||
        snapshot_.state != window::ConnectionState::connected)
        return;
    // The row and the name are copied because the window may change while the menu is open:
    // panel_rows_ can be rebuilt and another project selected. The check after the menu compares
    // the name again.
    auto row = panel_rows_[row_index];
    auto name = selected_;
    const std::pair<std::string, std::string> use{name, row.key};
    bool is_pending = pending_use_.contains(use);
    auto shown = shown_use_value(row);
    std::vector<MenuEntry> entries;
    for (std::size_t at = 0; at < row.choices.size(); ++at)
        entries.push_back({choice_id(at), row.choices[at].label, true, at == shown, false, nullptr});
    const auto& box = panel_layout_.version_cells[row_index].second;
    // The layout's coordinates are mirrored for right-to-left: with a width of 800 and a right
    // edge of 700, the menu starts at 100.
    auto x = right_to_left_ ? metrics_.width - box.right : box.left;
    hover_ = {};
    auto chosen = chosen_index(popup_menu(*window_, entries, x, box.bottom, right_to_left_), row.choices.size());
    // Picking the value already shown changes nothing and is dropped, with one exception: on an
    // implicit row with nothing pending it is sent, which turns the implied value into a chosen
    // one.
    if (!chosen || (*chosen == shown && !(row.implicit && !is_pending)) || selected_ != name || !worker_)
        return;
    const auto& value = row.choices[*chosen].value;
    // Stored before the request goes out, so shown_use_value gives the new version at once. The
    // request's id is tied to the same pair, which lets apply_panel_snapshot drop the entry when
    // the request is done.
    pending_use_[use] = value;
    dismiss_error_notice();
    pending_use_requests_.insert_or_assign(worker_->use_version(name, row.key, value), use);
    window_->invalidate();
}

// The opening flag refuses further clicks until the answer labelled "panel" arrives;
// apply_phpmyadmin_results clears it.
void MainWindow::open_phpmyadmin()
{

    if (!worker_ || snapshot_.state != window::ConnectionState::connected || phpmyadmin_opening_ ||
        !snapshot_.installed_runtimes.contains("phpmyadmin"))
        return;
    dismiss_error_notice();
    phpmyadmin_opening_ = true;
    worker_->send(client::requests::phpmyadmin_project_login(selected_, window::language_code(language_)), "panel");
    window_->invalidate();
}

void MainWindow::apply_phpmyadmin_results()
{
    for (const auto& result : snapshot_.method_results) {
        if (result.method != core::protocol::methods::PhpmyadminLogin)
            continue;
        // The label set in open_phpmyadmin comes back with the result. Results with other labels
        // are opened here too, but they leave the panel's flag alone.
        bool ours = result.label == "panel";
        if (ours)
            phpmyadmin_opening_ = false;
        auto url = result.result && result.error.empty() ? client::read_signon_url(*result.result) : std::string();
        // Takes the runtime folder if there is one, then the data folder, and the temporary folder
        // last.
        auto folder = runtime_folder().value_or(data_folder_.value_or(std::filesystem::temp_directory_path()));
        // A failed request keeps its own error and no page is opened.
        const base::Result<void> opened = result.error.empty()
            ? hand_over_signon(url, folder / ("zephrakon-" + instance_), open_address)
            : base::failed(result.error);
        // Another page's sign-on tells its own failures.
        if (!opened && ours)
            show_notice(window::ui_text_format(language_, UiTextId::phpmyadmin_couldnt_opened, {opened.error()}), true);
    }
}

// The order matters: a project that is gone closes the panel first, then the PHP results are taken
// in, the rows rebuilt, a held back action resumed, and the tab matched last.
void MainWindow::apply_panel_snapshot()
{
    apply_phpmyadmin_results();
    if (!snapshot_.env_lines.empty()) {
        // The lines hold a password: kept out of the clipboard's history; the copy here is wiped.
        bool copied = copy_private_text(snapshot_.env_lines);
        // The settings window's Shared sites page tells its own outcome.
        bool told = settings_window() != nullptr && settings_window()->env_copied(copied);
        if (!told && copied)
            show_notice(window::ui_text(language_, UiTextId::env_lines_clipboard), false);
        else if (!told)
            show_couldnt_open("clipboard");
    }
    count_shared_requests();
    for (RequestId id : snapshot_.done_requests) {
        auto found = pending_use_requests_.find(id);
        if (found == pending_use_requests_.end())
            continue;
        // Moved out before the erase, which ends the iterator's life.
        const auto use = std::move(found->second);
        pending_use_requests_.erase(found);
        // If two versions are picked quickly for one row, the first request may finish while the
        // second is still out. The entry then stays, so the cell keeps the later choice instead of
        // falling back in between.
        if (std::none_of(pending_use_requests_.begin(), pending_use_requests_.end(),
                         [&](const auto& other) { return other.second == use; }))
            pending_use_.erase(use);
    }
    // In other states a name missing from the list doesn't count as a removed project, so the
    // selection survives them. projects_ok is needed as well.
    bool listed = snapshot_.state == window::ConnectionState::connected ||
        snapshot_.state == window::ConnectionState::not_answering ||
        snapshot_.state == window::ConnectionState::stopping;
    if (!selected_.empty() && listed && snapshot_.projects_ok && find_project(selected_) == nullptr) {
        // The project is gone: its tab goes without a question.
        (void)leave_php_tab(false, {});
        // The return leaves out the PHP and tab steps below, which are for a project that is still
        // selected.
        close_project_panel();
        return;
    }
    std::vector<std::string> notices;
    auto resume = php_.apply_results(snapshot_.request_results, language_, notices);
    for (const auto& notice : notices)
        show_notice(notice, true);
    if (const auto* project = selected_project())
        php_.sync(*project, language_);
    php_.load_waiting(snapshot_.state == window::ConnectionState::connected);
    rebuild_panel_rows();
    // Runs after php_ has taken in the results, and before sync_panel_tab, so the tab is matched
    // to the project and tab the action ends on.
    if (resume)
        resume_panel_action(*resume);
    sync_panel_tab();
}

void MainWindow::rename_pending_uses(const std::string& old_name, const std::string& new_name)
{
    for (auto use = pending_use_.begin(); use != pending_use_.end();) {
        if (use->first.first != old_name) {
            ++use;
            continue;
        }
        // A map key can't be changed in place, so the node is taken out, renamed and put back.
        // use++ steps on first, because extract makes the iterator to that node unusable.
        auto node = pending_use_.extract(use++);
        node.key().first = new_name;
        pending_use_.insert(std::move(node));
    }
    // The requests must follow the rename. Otherwise a finished one would erase the old name's
    // entry, and the renamed choice would stay pending for good.
    for (auto& [id, use] : pending_use_requests_)
        if (use.first == old_name)
            use.first = new_name;
}

}  // namespace zephrakon::window
