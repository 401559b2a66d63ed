// The main window's project actions outside the list's own clicks: the row's context menu and
// what its entries do (open the project in the browser, the file manager, a terminal or the code
// editor, copy its address, switch it on or off, keep it running).
#include <algorithm>
#include <system_error>

#include "client/cms_studio.h"
#include "client/service_control.h"
#include "core/desktop/desktop_entries.h"
#include "core/encodings/text_direction.h"
#include "core/encodings/text_paths.h"
#include "core/settings/data_folder.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/questions.h"
#include "window/main/main_window.h"
#include "window/projects/folder_paths.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/icon_bitmap.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

// The point is in screen coordinates, with -1 standing for a request from the keyboard. The
// keyboard cases are tried in a fixed order (panel, Shared sites card, focused row) and each
// returns, so everything from the hit test down handles the mouse only.
void MainWindow::on_context_menu(std::int64_t point)
{
    if (quitting_ || !window_ || !service_ready(snapshot_) || first_run_->page_open() || wizard_->open() ||
        dialogs_.job_dialog_open())
        return;
    // The panel answers the key when one of its parts has the focus, or whenever its frame isn't
    // wide, even with no part focused.
    if (point == -1 && panel_.shown() && (panel_.focus_index() >= 0 || !is_wide(panel_.frame()))) {
        // From the keyboard in the panel: the selected project's menu below its address line.
        auto x = panel_.layout().address_line.left;
        // Layout positions count from the left, so in a right-to-left window x is mirrored: at
        // width 900, a left edge of 16 becomes 884.
        project_menu(panel_.selected(), right_to_left_ ? metrics_.width - x : x, panel_.layout().address_line.bottom);
        return;
    }
    if (point == -1 && shared_.focused() && shared_.present()) {
        // From the keyboard on the Shared sites card: its menu below the card's start.
        auto x = shared_.card().card.left + metrics_.s(16);
        shared_menu(right_to_left_ ? metrics_.width - x : x, shared_.card().card.bottom);
        return;
    }
    if (point == -1) {
        // From the keyboard: the focused row's menu, below the row's start.
        auto& focus = list_.focus();
        // The focused row is an index kept apart from the rows, so it is checked against the
        // current count; -1 means no row has the focus.
        if (focus.focused_row < 0 || focus.focused_row >= static_cast<int>(list_.rows().size()))
            return;
        focus.focus_marks = true;
        list_.scroll_to_focused();
        // Scrolling moves the rows, so they are rebuilt before the rectangle is read below.
        // Reading it earlier would put the menu where the row used to be.
        build_rows();
        window_->invalidate();
        const auto& row = list_.rows()[static_cast<std::size_t>(focus.focused_row)];
        auto x = row.row.left + metrics_.s(16);
        project_menu(row.name, right_to_left_ ? metrics_.width - x : x, row.row.bottom);
        return;
    }
    // The screen position of the client area's origin turns the point into window coordinates:
    // origin 300,200 and point 340,260 give 40,60. Unlike the keyboard branches, x goes on to the
    // menu unmirrored.
    auto [origin_x, origin_y] = window_->client_to_screen(0, 0);
    auto x = point_x(point) - origin_x;
    auto y = point_y(point) - origin_y;
    auto target = hit(x, y);
    // This is a range test on the enum's order, so a hit kind for the shared card must be declared
    // between shared_first and shared_last to be caught here.
    if (target.kind >= HitKind::shared_first && target.kind <= HitKind::shared_last) {
        clear_part_focus();
        list_.focus().focused_row = -1;
        shared_.focus_at(0);
        window_->invalidate();
        shared_menu(x, y);
        return;
    }
    if (target.kind != HitKind::row && target.kind != HitKind::row_switch && target.kind != HitKind::row_address &&
        target.kind != HitKind::row_download)
        return;
    // A negative index means the name hit has no row in the list, and then no menu opens.
    const int row = list_.row_of(target.name);
    if (row < 0)
        return;
    list_.focus().focused_row = row;
    list_.focus().focus_marks = false;
    // Another project's menu selects it first, unless the PHP tab's changes are kept.
    if (!panel_.selected().empty() && panel_.selected() != target.name && !select_project(target.name))
        return;
    // Reached when nothing was selected, when this project already was, or after the switch
    // succeeded. With nothing selected, the menu opens without selecting its project.
    panel_.set_focus_index(-1);
    window_->invalidate();
    project_menu(target.name, x, y);
}

// Builds the entries from the project's state at this moment, waits for the choice, then hands
// over only the name, because the project pointer isn't to be relied on once the menu has been
// open.
void MainWindow::project_menu(const std::string& name, std::int32_t x, std::int32_t y)
{
    const auto* project = find_project(name);
    if (project == nullptr)
        return;
    // The flags are filled by position: shown on, shown keep running, connected, busy, folder
    // exists. A new field in the middle would shift the ones after it.
    ProjectMenuFlags flags{list_.marks().shown_on_state(*project), list_.marks().shown_keep_running(*project),
                           snapshot_.state == window::ConnectionState::connected, project_busy(name),
                           window::folder_exists(project->path)};
    std::string editor = openers_.editor_name().value_or("");
    if (auto command = pick_from_menu(project_menu_items(*project, flags, editor), editor, x, y))
        run_project_command(name, *command);
}

// Shows the items and returns the chosen command; an empty result makes project_menu do nothing.
std::optional<MenuCommand> MainWindow::pick_from_menu(const std::vector<MenuItem>& items, const std::string& editor,
                                                      std::int32_t x, std::int32_t y)
{
    const auto& palette = theme_palette(dark_);
    // The pictures first, so the entries can point at them.
    std::vector<std::optional<ImageSurface>> icons;
    for (const auto& item : items) {
        auto kind = menu_item_icon(item.command);
        // An item without a picture still adds an empty slot, which keeps icons[at] matched to
        // items[at] in the loop below.
        icons.push_back(kind ? make_icon_bitmap(*kind, metrics_.s(16), palette[item.enabled ? 1 : 2], right_to_left_)
                             : std::nullopt);
    }
    std::vector<MenuEntry> entries;
    for (std::size_t at = 0; at < items.size(); ++at) {
        const auto& item = items[at];
        MenuEntry entry;
        if (item.command == MenuCommand::separator) {
            entry.separator = true;
        } else {
            // Shifted by one so that a command whose value is 0 doesn't get the id 0. Code that
            // turns an id back into a command has to take the one off again.
            entry.id = static_cast<int>(item.command) + 1;
            entry.text = menu_item_text(item, language_, editor);
            entry.enabled = item.enabled;
            entry.checked = item.checked;
            // Points into the icons vector, so that vector must not grow any more and has to live
            // until popup_menu returns. Filling it in the same loop could move the pictures and
            // leave earlier entries dangling.
            entry.icon = icons[at] ? &*icons[at] : nullptr;
        }
        entries.push_back(std::move(entry));
    }
    hover_ = {};
    return chosen_command(items, popup_menu(*window_, entries, x, y, right_to_left_));
}

void MainWindow::run_project_command(const std::string& name, MenuCommand command)
{
    // The snapshot may have moved on while the menu was open.
    const auto* project = find_project(name);
    if (project == nullptr)
        return;
    // Copied as values, so the branches below no longer depend on the pointer from find_project.
    auto address = project->address;
    auto folder = project->path;
    switch (command) {
    case MenuCommand::open_in_browser:
        // An address that isn't local is neither opened here nor copied further down; the command
        // then ends without a notice.
        if (window::is_local_address(address))
            (void)open_address(address);
        break;
    case MenuCommand::open_folder:
        openers_.explore_folder(folder);
        break;
    case MenuCommand::open_terminal:
        openers_.open_terminal_in(folder);
        break;
    case MenuCommand::open_in_editor:
        openers_.open_in_editor(folder);
        break;
    case MenuCommand::copy_address:
        if (window::is_local_address(address))
            openers_.copy_address(address);
        break;
    case MenuCommand::turn_on_off:
        list_.toggle(name);
        break;
    case MenuCommand::keep_running:
        toggle_keep_running(name);
        break;
    case MenuCommand::rename:
        dialogs_.begin(ProjectDialog::rename, name);
        break;
    case MenuCommand::back_up:
        dialogs_.begin(ProjectDialog::back_up, name);
        break;
    case MenuCommand::restore:
        dialogs_.begin(ProjectDialog::restore, name);
        break;
    case MenuCommand::remove:
        dialogs_.begin(ProjectDialog::remove, name);
        break;
    // Separators and commands without a case of their own do nothing.
    default:
        break;
    }
}

// Forgets the known editors first, then asks for the name again, but only while the service is
// ready and a project is selected. The returned name isn't needed here, so it is dropped.
void MainWindow::on_editor_changed()
{
    openers_.forget_editors();
    if (service_ready(snapshot_) && panel_.selected_project() != nullptr)
        (void)openers_.editor_name();
    if (window_)
        window_->invalidate();
}

void MainWindow::add_existing_folder()
{
    if (!worker_ || snapshot_.state != window::ConnectionState::connected || folder_dialog_open_ || !window_)
        return;
    // Set for as long as the picker is up, so a second call that arrives meanwhile returns at the
    // check above.
    folder_dialog_open_ = true;
    // No hover shows behind the picker.
    hover_ = {};
    pressed_ = {};
    window_->invalidate();
    std::optional<std::string> folder = choose_folder(
        window_.get(), window::ui_text(language_, UiTextId::main_add_existing_folder), snapshot_.projects_dir);
    folder_dialog_open_ = false;
    // No value means the picker itself failed and is reported; an empty string means no folder was
    // chosen and ends quietly.
    if (!folder) {
        openers_.couldnt_open("folder picker");
        return;
    }
    // The worker is checked a second time because it may have gone while the picker was open.
    if (folder->empty() || !worker_)
        return;
    // An old error doesn't stand beside the new project.
    dismiss_error_notice();
    worker_->add_folder(*folder);
}

void MainWindow::toggle_keep_running(const std::string& name)
{
    const auto* project = changeable_project(name);
    if (project == nullptr || project_busy(name))
        return;
    dismiss_error_notice();
    // The mark flips first and gives the new wanted state. That state is sent to the service, and
    // what the send returns is recorded with the mark's kind and project name.
    bool keep = list_.marks().toggle_keep_running(*project);
    list_.marks().sent(worker_->set_keep_running(name, keep), MarkKind::keep_running, name);
    window_->invalidate();
}

}  // namespace zephrakon::window
