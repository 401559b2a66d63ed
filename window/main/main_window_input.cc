/*
 * Turns pointer positions and key presses into actions on the main window. A button press stores
 * what hit() finds in pressed_, and the release activates it only if the same target is still
 * under the pointer. Keys enter through on_key_down, which offers them to the window's parts in a
 * fixed order and leaves the rest to list_key_down. The first-run page and then the wizard come
 * before the ordinary parts. Focus is spread over several objects (top_focus_, the update bar, the
 * panel, the shared card, the list), so code that gives it to one part has to take it from the
 * others.
 */
#include <algorithm>

#include "platform/ui/window_messages.h"
#include "window/main/main_window.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"

// The pointer and the keyboard over the main window: what they hit, and what that does.
namespace zephrakon::window {

using namespace platform;

// The first part that claims the point wins, so the order of the tests is the order of precedence:
// wizard, update bar, panel, shared card, then the list and the top bar.
HitTarget MainWindow::hit(std::int32_t x, std::int32_t y) const
{
    // In a right-to-left window x is reflected before any test: at width 800, x 0 becomes 799 and
    // 799 becomes 0. Without the -1, x 0 would land one pixel past the edge.
    auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
    if (wizard_->open()) {
        // Only the top bar's buttons and the banner stay live beside the wizard's card.
        static const std::vector<RowLayout> no_rows;
        // The scene gets an empty row list, so no project row can be hit behind the wizard; what
        // the filter below doesn't let through goes to the wizard's own test.
        auto target = hit_test(HitScene{metrics_, &no_rows, !banner().text.empty(), false}, mirrored, y);
        if (target.kind == HitKind::new_project || target.kind == HitKind::settings || target.kind == HitKind::banner)
            return target;
        return wizard_->hit(mirrored, y);
    }
    if (HitKind bar = update_bar_.hit(mirrored, y); bar != HitKind::nothing)
        return {bar, -1, {}};
    // A point on the panel's scroll bar counts as nothing, which keeps the parts tested below from
    // being hit through it.
    if (panel_.shown() && panel_.scroll_bar().hit(mirrored, y))
        return {};
    if (auto target = panel_.hit(mirrored, y); target.kind != HitKind::nothing)
        return target;
    if (auto target = shared_.hit(mirrored, y); target.kind != HitKind::nothing)
        return target;
    HitScene scene{metrics_, &list_.rows(), !banner().text.empty(), list_.scroll_bar().hit(mirrored, y)};
    return hit_test(scene, mirrored, y);
}

void MainWindow::on_mouse_move(std::int32_t x, std::int32_t y)
{
    auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
    if (first_run_->page_open()) {
        first_run_->hover(mirrored, y);
        return;
    }
    // A move the scroll bar takes, such as a drag, ends here, so hover and cursor stay as they are
    // meanwhile.
    if (list_.scroll_bar().on_mouse_move(*window_, mirrored, y) ||
        (panel_.shown() && panel_.scroll_bar().on_mouse_move(*window_, mirrored, y)))
        return;
    auto target = hit(x, y);
    const bool busy = dialogs_.working();
    window_->set_cursor(pointer_cursor(target, banner().clickable, busy));
    // Moves come in streams; the window is painted again only when the target differs from the
    // last one.
    if (target != hover_) {
        hover_ = target;
        window_->invalidate();
    }
}

void MainWindow::on_button_down(std::int32_t x, std::int32_t y)
{
    // A pointer press ends keyboard focus on the shared card and the top buttons and hides the
    // focus marks before anything is hit.
    shared_.drop_focus();
    top_focus_ = HitKind::nothing;
    if (list_.focus().focus_marks) {
        list_.focus().focus_marks = false;
        window_->invalidate();
    }
    auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
    if (first_run_->page_open()) {
        window_->focus();
        first_run_->press(mirrored, y);
        return;
    }
    if (list_.scroll_bar().on_mouse_down(*window_, mirrored, y) ||
        (panel_.shown() && panel_.scroll_bar().on_mouse_down(*window_, mirrored, y)))
        return;
    window_->focus();
    // With the capture held, a release outside the window still reaches on_button_up, which
    // settles pressed_.
    pressed_ = hit(x, y);
    window_->set_capture();
}

void MainWindow::on_button_up(std::int32_t x, std::int32_t y)
{
    if (first_run_->page_open()) {
        first_run_->release(right_to_left_ ? metrics_.width - 1 - x : x, y);
        return;
    }
    if (list_.scroll_bar().on_mouse_up(*window_) || panel_.scroll_bar().on_mouse_up(*window_))
        return;
    window_->release_capture();
    auto target = hit(x, y);
    // pressed_ is emptied before activate runs, so whatever activate opens starts without an old
    // press. A press on one row released over another does nothing.
    auto pressed = pressed_;
    pressed_ = {};
    if (target == pressed && target.kind != HitKind::nothing)
        activate(target);
}

// The pointer leads into snapshot_.projects: use it at once and don't keep it across a change of
// the snapshot. Null means no project has the name.
const window::ProjectInfo* MainWindow::find_project(const std::string& name) const
{
    for (const auto& project : snapshot_.projects) {
        if (project.name == name)
            return &project;
    }
    return nullptr;
}

void MainWindow::activate(const HitTarget& target)
{
    int index = target.index;
    // A named target is looked up again, because the rows may have changed since it was made; the
    // index it carries is replaced, and a name with no row left is ignored.
    if (!target.name.empty()) {
        index = list_.row_of(target.name);
        if (index < 0)
            return;
    }
    // Acting on anything outside the update bar takes the focus from its buttons. The test relies
    // on the update kinds lying together from update_notes to update_now.
    if (target.kind < HitKind::update_notes || target.kind > HitKind::update_now)
        (void)update_bar_.bar().focus_on(UpdateButton::none);
    switch (target.kind) {
    case HitKind::row:
        list_.focus().focused_row = index;
        list_.focus().focus_marks = false;
        (void)select_project(target.name);
        window_->invalidate();
        break;
    case HitKind::row_switch:
        list_.focus().focused_row = index;
        list_.focus().focus_marks = false;
        list_.toggle(target.name);
        break;
    case HitKind::row_address: {
        // The address is read from the current snapshot at the moment of the click, and one that
        // is_local_address refuses isn't opened.
        const auto* project = find_project(target.name);
        if (project != nullptr && window::is_local_address(project->address))
            (void)open_address(project->address);
        break;
    }
    case HitKind::banner:
        if (banner().clickable && worker_)
            worker_->start_service();
        break;
    case HitKind::row_download:
        list_.install_missing(target.name);
        break;
    case HitKind::settings:
        open_settings();
        break;
    case HitKind::new_project:
        open_wizard();
        break;
    case HitKind::update_notes:
    case HitKind::update_cancel:
    case HitKind::update_later:
    case HitKind::update_now:
        update_bar_.press(target.kind);
        break;
    default:
        // The panel, shared card and wizard kinds are recognised by range. A new kind has to be
        // declared between its group's first and last, or its click ends here without effect.
        if (target.kind >= HitKind::panel_first && target.kind <= HitKind::panel_last) {
            list_.focus().focus_marks = false;
            panel_.press(target);
            break;
        }
        if (target.kind >= HitKind::shared_first && target.kind <= HitKind::shared_last) {
            list_.focus().focus_marks = false;
            // focus_place asks the panel before the shared card, so an index left in the panel
            // would hide the card's focus.
            panel_.set_focus_index(-1);
            shared_.click(target.kind);
            break;
        }
        if (target.kind >= HitKind::wizard_first && target.kind <= HitKind::wizard_last)
            wizard_->click(target);
        break;
    }
}

// Gives null when the window isn't connected, has no worker, or knows no such project; callers
// must test for it.
const window::ProjectInfo* MainWindow::changeable_project(const std::string& name) const
{
    if (snapshot_.state != window::ConnectionState::connected || !worker_)
        return nullptr;
    return find_project(name);
}

void MainWindow::on_key_down(std::uint32_t key)
{
    // A modifier's own press comes before its key's: it must leave the focus where it is.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU)
        return;
    KeyInput input{key, modifier_held(VK_SHIFT), modifier_held(VK_CONTROL), modifier_held(VK_MENU)};
    // On the first-run page only the window-wide shortcuts (Ctrl+, and F5) reach the list's keys.
    bool window_wide = (input.control && !input.alt && key == VK_OEM_COMMA) || key == VK_F1 + 4;
    if (first_run_->page_open() && !window_wide) {
        first_run_->key(key, input.shift);
        return;
    }
    if (wizard_->open()) {
        wizard_key(input);
        return;
    }
    // The window's own shortcuts, wherever in it the keyboard is.
    if (input.control && !input.alt && (key == VK_OEM_COMMA || key == 'N')) {
        if (key == 'N')
            open_wizard();
        else
            open_settings();
        return;
    }
    // The bar is asked before Tab is handled below, so a key it takes never moves the focus
    // between parts.
    if (update_bar_.key(key, input.shift))
        return;
    if (key == VK_TAB && !input.control) {
        tab_focus(focus_place(), input.shift);
        return;
    }
    // Escape closes a notice first; with none to close it goes on to the panel or the list.
    if (key == VK_ESCAPE && notice_.escape())
        return;
    // Enter and Space press the focused top button. Any other key drops that focus and is then
    // handled as usual, so it isn't lost.
    if (top_focus_ != HitKind::nothing) {
        if (key == VK_RETURN || key == VK_SPACE) {
            activate({top_focus_, -1, {}});
            return;
        }
        top_focus_ = HitKind::nothing;
    }
    if (shared_.focused() && shared_.present()) {
        shared_key(key);
        return;
    }
    // Down on the last row goes on to the Shared sites card.
    const auto& rows = list_.rows();
    // The test for empty rows matters: with no rows, size - 1 is -1, which equals a focused_row of
    // -1 and would pass for the last row.
    if (key == VK_DOWN && !input.shift && !input.control && shared_.present() && !rows.empty() &&
        list_.focus().focused_row == static_cast<int>(rows.size()) - 1 &&
        (panel_.focus_index() < 0 || is_wide(panel_.frame()))) {
        shared_.focus_at(0);
        panel_.set_focus_index(-1);
        list_.focus().focus_marks = true;
        window_->invalidate();
        return;
    }
    // The panel sees the key when it has the focus, or in the narrow layout, where it covers the
    // list. What it doesn't take goes on to the list.
    if (panel_.shown() && (panel_.focus_index() >= 0 || !is_wide(panel_.frame())) && panel_.key(key))
        return;
    list_key_down(input);
}

void MainWindow::list_key_down(const KeyInput& input)
{
    auto& focus = list_.focus();
    const auto& rows = list_.rows();
    auto view = list_view_rect(metrics_);
    // At least one row per page: a view 30 high with rows of 48 divides to 0, and paging would
    // stand still.
    int page = std::max(1, view.height() / row_height(metrics_));
    bool moved = false;
    // list_key changes the focus itself and reports that through moved; the returned action is
    // carried out afterwards, on the row focused by then.
    auto action = list_key(focus, input, rows.size(), page, banner().clickable, moved);
    if (moved) {
        list_.scroll_to_focused();
        window_->invalidate();
    }
    switch (action) {
    case KeyAction::select_focused:
        if (focus.focused_row >= 0 && focus.focused_row < static_cast<int>(rows.size()))
            (void)select_project(rows[static_cast<std::size_t>(focus.focused_row)].name);
        break;
    case KeyAction::toggle_focused:
        if (focus.focused_row >= 0 && focus.focused_row < static_cast<int>(rows.size()))
            list_.toggle(rows[static_cast<std::size_t>(focus.focused_row)].name);
        break;
    case KeyAction::close_panel:
        // The worker stops following the project's log as well.
        close_project_panel();
        break;
    case KeyAction::focus_search:
        // From the list, Tab goes into the panel of the selected project first.
        if (action == KeyAction::focus_search && panel_.shown() && panel_.focus_index() < 0 &&
            !panel_.focus_order().empty()) {
            panel_.set_focus_index(0);
            list_.focus().focus_marks = true;
            window_->invalidate();
            break;
        }
        [[fallthrough]];
    case KeyAction::select_search:
        // There may be no search control, in which case the key does nothing.
        if (auto* control = list_.search_line().control()) {
            control->focus();
            if (action == KeyAction::select_search)
                control->select_all();
        }
        break;
    case KeyAction::start_service:
        worker_->start_service();
        break;
    case KeyAction::refresh:
        worker_->refresh();
        break;
    case KeyAction::open_settings:
        open_settings();
        break;
    case KeyAction::open_wizard:
        open_wizard();
        break;
    default:
        break;
    }
}

// The first-run page is checked here, so no caller has to do it.
void MainWindow::open_wizard()
{
    if (!first_run_->page_open())
        wizard_->flow().open_wizard();
}

// While the wizard is open the window keeps its own shortcuts (settings, starting the service,
// closing a notice); every other key is the wizard's, and Ctrl+N doesn't start it over.
void MainWindow::wizard_key(const KeyInput& input)
{
    // The order counts: Escape closes a notice before it can reach the wizard, and F5 goes to the
    // wizard when the banner can't be clicked.
    auto key = input.key;
    if (input.control && !input.alt && key == VK_OEM_COMMA)
        open_settings();
    else if (input.control && !input.alt && key == 'N')
        return;
    else if (key == VK_F1 + 4 && banner().clickable && worker_)
        worker_->start_service();
    else if (key == VK_ESCAPE && notice_.escape())
        return;
    else
        wizard_->key(key, input.shift);
}

}  // namespace zephrakon::window
