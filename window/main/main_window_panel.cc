// The main window's project panel: selecting and closing a project, its tabs, its layout and
// painting, its clicks and keys, and what its buttons do.
#include <algorithm>

#include "core/protocol/methods.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/window_messages.h"
#include "window/access/element_makers.h"
#include "window/main/main_window.h"
#include "window/panel/panel_elements.h"
#include "window/panel/panel_keys.h"
#include "window/panel/panel_painter.h"
#include "window/panel/panel_tabs.h"
#include "window/projects/folder_paths.h"
#include "window/projects/missing_runtimes.h"
#include "window/projects/project_rules.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;
using window::UiTextId;

namespace {

// Both ends count as panel kinds. paint_panel asks this before it passes hover_ to to_panel_hit,
// so a kind outside the range isn't read as a panel kind.
bool is_panel_kind(HitKind kind)
{
    return kind >= HitKind::panel_first && kind <= HitKind::panel_last;
}

// The cast keeps the number as it is, so it holds for kinds that is_panel_kind accepts; panel_hit
// casts the other way. The target's name is dropped here, so the caller compares it with selected_
// first.
PanelHit to_panel_hit(const HitTarget& target)
{
    return {static_cast<PanelHitKind>(target.kind), target.index};
}

}  // namespace

// Worked out from metrics_ on each call. With a height of 600 and a notice_room of 40 the panel is
// 560 high.
PanelFrame MainWindow::panel_frame() const
{
    // The panel ends where the list does: above the toast while one shows.
    return {metrics_.width, metrics_.height - metrics_.notice_room, metrics_.dpi, header_height(metrics_)};
}

// Null means either that nothing is selected or that the selected name isn't listed now, so
// callers test the result even while selected_ is set. The project is looked up by name on each
// call instead of being kept between snapshots.
const window::ProjectInfo* MainWindow::selected_project() const
{
    return selected_.empty() ? nullptr : find_project(selected_);
}

// A missing wizard counts as a closed one. build_panel_layout doesn't look at the wizard, so a
// filled layout alone doesn't mean that the panel shows; hit testing and painting ask here.
bool MainWindow::panel_shown() const
{
    return service_ready(snapshot_) && selected_project() != nullptr && !(wizard_ && wizard_->open());
}

// wanted_tab_ is the tab last chosen and current_tab_ the one on show. The wish goes through the
// project's own tabs and isn't changed here, so it outlasts a project that lacks that tab.
PanelTab MainWindow::effective_panel_tab() const
{
    const auto* project = selected_project();
    return project == nullptr ? PanelTab::general : tab_if_present(project_panel_tabs(*project), wanted_tab_);
}

// False means that the PHP tab held the change back, and the selection is still the old one. The
// action passed along carries the name, so resume_panel_action can make this call again. Selecting
// the same name skips the question but still resets the scroll, the focus and the tab.
bool MainWindow::select_project(const std::string& name)
{
    if (name != selected_ && !leave_php_tab(true, {LeaveKind::select_project, PanelTab::general, name}))
        return false;
    // The card belongs to the project being left. It goes before open_php_tab can run for the new
    // one, and after the leave check, so a refused change keeps it.
    php_.forget_card();
    selected_ = name;
    panel_scroll_ = 0;
    // -1 means that no panel element has the keyboard focus; in a frame that isn't wide the focus
    // starts on the first element.
    panel_focus_ = is_wide(panel_frame()) ? -1 : 0;
    if (worker_)
        worker_->select_project(name);
    // selected_ must already hold the new name, because the rows and the tab below are both worked
    // out through selected_project. The layout comes last, since it reads the rows and
    // current_tab_.
    rebuild_panel_rows();
    tab_switch_waiting_ = false;
    current_tab_ = effective_panel_tab();
    if (current_tab_ == PanelTab::php)
        open_php_tab();
    layout();
    if (window_)
        window_->invalidate();
    return true;
}

// When the PHP tab refuses to be left, nothing is cleared, and the close_panel action lets
// resume_panel_action call this again.
void MainWindow::close_project_panel()
{
    if (selected_.empty() || !leave_php_tab(true, {LeaveKind::close_panel, PanelTab::general, {}}))
        return;
    // Done before selected_ is cleared, so the keyboard focus lands on the closed project's row.
    // visible() holds indexes into snapshot_.projects, while focused_row is a place in visible():
    // with visible() at {4, 7} and project 7 selected, the row becomes 1. A project that isn't
    // visible leaves the row alone.
    for (std::size_t at = 0; at < list_.visible().size(); ++at) {
        if (snapshot_.projects[list_.visible()[at]].name == selected_)
            list_.focus().focused_row = static_cast<int>(at);
    }
    php_.forget_card();
    selected_.clear();
    panel_rows_.clear();
    current_tab_ = PanelTab::general;
    tab_switch_waiting_ = false;
    panel_focus_ = -1;
    panel_scroll_ = 0;
    panel_layout_ = {};
    if (worker_)
        worker_->select_project("");
    list_.set_scroll(list_.scroll());
    layout();
    if (window_)
        window_->invalidate();
}

// Switches without asking, so callers deal with an active PHP tab first. wanted_tab_ stays as it
// is: when sync_panel_tab shows another tab because the wanted one is missing, that must not
// replace the user's choice.
void MainWindow::show_panel_tab(PanelTab tab)
{
    current_tab_ = tab;
    tab_switch_waiting_ = false;
    panel_scroll_ = 0;
    if (tab == PanelTab::php)
        open_php_tab();
    layout();
    if (window_)
        window_->invalidate();
}

void MainWindow::choose_panel_tab(PanelTab tab)
{
    const auto* project = selected_project();
    if (project == nullptr)
        return;
    auto tabs = project_panel_tabs(*project);
    // A tab this project doesn't have is ignored before anything is asked or stored.
    if (std::find(tabs.begin(), tabs.end(), tab) == tabs.end())
        return;
    if (tab == current_tab_) {
        wanted_tab_ = tab;
        return;
    }
    if (!leave_php_tab(true, {LeaveKind::switch_tab, tab, {}}))
        return;
    // Stored only once the PHP tab may be left. Were it stored before, a refused switch would be
    // tried again by sync_panel_tab with the next snapshot.
    wanted_tab_ = tab;
    // The focus is an index into the current tab's focus order, so the old number could mean
    // another element on the new tab. A panel without the focus stays without it.
    if (panel_focus_ >= 0)
        panel_focus_ = 0;
    auto shown = effective_panel_tab();
    if (shown != current_tab_)
        show_panel_tab(shown);
    else if (shown == PanelTab::php && !php_.active() && !php_.saving())
        open_php_tab();
}

// Brings the tab on show in line with the project after a snapshot, which can change the tabs a
// project has. apply_panel_snapshot calls it last, once the rows and any resumed action are
// settled.
void MainWindow::sync_panel_tab()
{
    if (!panel_shown())
        return;
    auto shown = effective_panel_tab();
    if (shown == current_tab_) {
        tab_switch_waiting_ = false;
        // The PHP tab can be the current one without being active. It is opened here unless a save
        // is still running.
        if (shown == PanelTab::php && !php_.active() && !php_.saving())
            open_php_tab();
        return;
    }
    if (current_tab_ == PanelTab::php && php_.active()) {
        // The switch was refused earlier. Without this return the PHP tab would be asked to leave
        // again with each snapshot.
        if (tab_switch_waiting_)
            return;
        if (!leave_php_tab(true, {})) {
            // A refusal counts as final for now only if no save is running and no question is
            // open. Otherwise the flag stays false, and a later snapshot tries the switch again.
            tab_switch_waiting_ = !php_.saving() && !php_.question_open();
            return;
        }
    }
    show_panel_tab(shown);
}

// Repeats what leave_php_tab held back, through the same method the user's action first went
// through, so its checks run again on the present state. apply_panel_snapshot calls it with the
// action that php_.apply_results returns.
void MainWindow::resume_panel_action(const LeaveAction& action)
{
    switch (action.kind) {
    case LeaveKind::switch_tab:
        choose_panel_tab(action.tab);
        break;
    case LeaveKind::select_project:
        (void)select_project(action.name);
        break;
    case LeaveKind::close_panel:
        close_project_panel();
        break;
    case LeaveKind::quit:
        quit();
        break;
    default:
        break;
    }
}

// A choice still on its way to the service wins over the row's own value, so the cell shows the
// new version at once. Entries are kept by project and row key together, so a pending choice in
// one project doesn't show in another. paint_panel tests the result against the number of choices
// before it uses it as an index.
std::size_t MainWindow::shown_use_value(const VersionRow& row) const
{
    auto pending = pending_use_.find({selected_, row.key});
    return shown_choice(row, pending == pending_use_.end() ? nullptr : &pending->second);
}

// The rows depend on the selection, the installed runtimes and the language. build_panel_layout
// takes just their number, so they must be rebuilt before a layout; show_versions_menu uses one
// index for both the rows and the laid out cells.
void MainWindow::rebuild_panel_rows()
{
    const auto* project = selected_project();
    panel_rows_ =
        project ? project_version_rows(*project, snapshot_.installed_runtimes, language_) : std::vector<VersionRow>{};
}

std::string MainWindow::open_button_text(OpenKind kind)
{
    switch (kind) {
    case OpenKind::browser:
        return std::string(window::ui_text(language_, UiTextId::open_browser));
    case OpenKind::folder:
        return std::string(window::ui_text(language_, UiTextId::open_folder));
    case OpenKind::terminal:
        return std::string(window::ui_text(language_, UiTextId::open_terminal));
    case OpenKind::editor:
        // Must run before chosen_editor_ is read, as that decides between naming the editor and
        // asking for a choice. This is why the method can't be const.
        detect_editors_once();
        return chosen_editor_ ? window::ui_text_format(language_, UiTextId::project_open, {chosen_editor_->name})
                              : std::string(window::ui_text(language_, UiTextId::project_choose_code_editor));
    case OpenKind::studio:
        return std::string(window::ui_text(language_, UiTextId::open_studio));
    // The download button ends here, its text made from the runtimes this project lacks. Without a
    // selected project the text is empty.
    default: {
        const auto* project = selected_project();
        return project
            ? window::download_button_text(window::missing_runtimes(*project, snapshot_.installed_runtimes), language_)
            : std::string();
    }
    }
}

}  // namespace zephrakon::window

namespace zephrakon::window {

// Works out the panel's layout, the PHP tab's layout and the scroll bar together, from the present
// state. It can also lower panel_scroll_. Without a ready service or a listed project all three
// are emptied, so no old rectangles stay behind.
void MainWindow::build_panel_layout()
{
    const auto* project = selected_project();
    if (!service_ready(snapshot_) || project == nullptr) {
        panel_layout_ = {};
        php_layout_ = {};
        panel_bar_.layout({}, 0, 0, metrics_.dpi);
        return;
    }
    PanelSource source;
    source.project = project;
    source.tabs = project_panel_tabs(*project);
    source.current = current_tab_;
    for (auto tab : shown_panel_tabs(source.tabs, current_tab_))
        source.tab_titles.emplace_back(window::ui_text(language_, panel_tab_text(tab)));
    // Only where the row shows its download button: not while the download runs or the state
    // says otherwise.
    if (project_badge(snapshot_, list_.marks(), *project, language_).kind == BadgeKind::download)
        source.download_text = open_button_text(OpenKind::download);
    // project_is_cms has no project name beside it, so it is used only while the snapshot's log is
    // this project's. Just after a selection the snapshot may still describe the project selected
    // before.
    source.studio = snapshot_.log.project == project->name && snapshot_.project_is_cms && snapshot_.cms_studio_found;
    source.version_rows = panel_rows_.size();
    if (project->wants && project->wants->php_off && project->php_files)
        source.php_off_note = window::ui_text(language_, UiTextId::php_off_php_files_sent);
    source.remove_texts = {std::string(window::ui_text(language_, UiTextId::project_remove_from_zephrakon)),
                           std::string(window::ui_text(language_, UiTextId::project_removing))};
    source.copy_text = window::ui_text(language_, UiTextId::copy_env_lines);
    source.phpmyadmin_texts = {std::string(window::ui_text(language_, UiTextId::database_open_in_phpmyadmin)),
                               std::string(window::ui_text(language_, UiTextId::opening_phpmyadmin))};
    source.phpmyadmin_installed = snapshot_.installed_runtimes.contains("phpmyadmin");
    source.phpmyadmin_note = window::ui_text(language_, UiTextId::download_phpmyadmin_settings_runtimes);
    // The largest scroll is known only after a layout, and the layout depends on the scroll. With
    // a scroll of 500, content of 700 and a viewport of 400, the first pass lowers the scroll to
    // 300 and the second lays out again from there. Two passes are the limit.
    for (int pass = 0; pass < 2; ++pass) {
        source.scroll = panel_scroll_;
        panel_layout_ = compute_panel_layout(panel_frame(), source, measure_, fonts_, right_to_left_);
        php_layout_ = {};
        // The PHP layout starts from the panel and viewport rectangles just computed, so it has to
        // follow them in each pass. It was emptied first, so an inactive tab leaves no rectangles.
        if (current_tab_ == PanelTab::php && php_.active()) {
            PhpTabSource php{project->name,
                             panel_layout_.panel,
                             panel_layout_.viewport,
                             panel_scroll_,
                             metrics_.dpi,
                             php_.series(),
                             php_.card(),
                             php_extension_order(php_.edits()),
                             php_.line_names(),
                             php_.new_line(),
                             php_.status(),
                             language_};
            php_layout_ = layout_php_tab(php, measure_, fonts_, right_to_left_);
        }
        auto largest = std::max(0, panel_content_height() - panel_layout_.viewport.height());
        if (panel_scroll_ <= largest)
            break;
        panel_scroll_ = largest;
    }
    // Placed after the loop, so the bar gets the corrected scroll.
    panel_bar_.layout(panel_layout_.viewport, panel_content_height(), panel_scroll_, metrics_.dpi);
}

std::int32_t MainWindow::panel_content_height() const
{
    return current_tab_ == PanelTab::php ? php_layout_.content_height : panel_layout_.content_height;
}

// The limit comes from the last layout: with content of 900 and a viewport of 300, 1000 becomes
// 600 and -20 becomes 0. Content shorter than the viewport allows just 0. An unchanged offset
// returns before the layout and the repaint.
void MainWindow::set_panel_scroll(std::int32_t offset)
{
    offset = std::clamp(offset, 0, std::max(0, panel_content_height() - panel_layout_.viewport.height()));
    if (offset == panel_scroll_)
        return;
    panel_scroll_ = offset;
    layout();
    if (window_)
        window_->invalidate();
}

// panel_focus_ is an index into this list. The list is built anew on each call and varies with the
// tab and the connection, so a kept index may lie past its end and needs a range check.
std::vector<PanelHit> MainWindow::panel_focus() const
{
    const auto* php = current_tab_ == PanelTab::php && php_.active() ? &php_layout_ : nullptr;
    return panel_focus_order(panel_layout_, php, current_tab_, snapshot_.state == window::ConnectionState::connected);
}

HitTarget MainWindow::panel_hit(std::int32_t x, std::int32_t y) const
{
    // The layout's name is compared because the selection may have changed since the layout was
    // made; its rectangles would then belong to another project.
    if (!panel_shown() || panel_layout_.name != selected_ || !panel_layout_.panel.contains(x, y))
        return {};
    const auto* php = current_tab_ == PanelTab::php && php_.active() ? &php_layout_ : nullptr;
    auto hit = panel_hit_test(panel_layout_, php, current_tab_, x, y);
    if (hit.kind == PanelHitKind::nothing)
        return {};
    // The selected name travels with the hit, so panel_button can drop a click whose project is no
    // longer selected.
    return {static_cast<HitKind>(hit.kind), hit.index, selected_};
}

// Draws the layout that build_panel_layout last left and doesn't make a new one. The scene mostly
// points at the window's own members, so it is good for this call alone.
void MainWindow::paint_panel(Canvas& canvas, int pass, bool has_focus)
{
    const auto* project = selected_project();
    if (!panel_shown() || project == nullptr)
        return;
    PanelScene scene;
    scene.layout = &panel_layout_;
    scene.php_layout = php_.active() ? &php_layout_ : nullptr;
    scene.php = &php_;
    scene.project = project;
    scene.snapshot = &snapshot_;
    scene.current = current_tab_;
    // A hover left from another project, or over something outside the panel, isn't drawn.
    if (hover_.name == selected_ && is_panel_kind(hover_.kind))
        scene.hover = to_panel_hit(hover_);
    auto order = panel_focus();
    // The mark needs the window's focus, focus marks switched on and an index inside the present
    // order, which may have become shorter since the index was set.
    if (has_focus && list_.focus().focus_marks && panel_focus_ >= 0 && panel_focus_ < static_cast<int>(order.size()))
        scene.focused = order[static_cast<std::size_t>(panel_focus_)];
    // An edit box has a focus of its own, apart from panel_focus_, so its control is asked. A line
    // may have no box, and a box no control.
    for (std::size_t line = 0; line < php_.line_names().size(); ++line) {
        auto* box = php_.box_at(line);
        if (box != nullptr && box->control() != nullptr && box->control()->has_focus())
            scene.php_focused_line = static_cast<int>(line);
    }
    scene.connected = snapshot_.state == window::ConnectionState::connected;
    scene.folder_exists = window::folder_exists(project->path);
    scene.keep_running = list_.marks().shown_keep_running(*project);
    scene.removing = dialogs_.removing(project->name);
    scene.phpmyadmin_opening = phpmyadmin_opening_;
    scene.phpmyadmin_installed = snapshot_.installed_runtimes.contains("phpmyadmin");
    for (std::size_t at = 0; at < panel_rows_.size(); ++at) {
        const auto& row = panel_rows_[at];
        auto shown = shown_use_value(row);
        scene.version_labels.push_back(row.label);
        // A shown value outside the choices gives an empty text. The text is still added, so
        // labels and texts keep the same indexes as the rows.
        scene.version_texts.push_back(shown < row.choices.size() ? row.choices[shown].label : std::string());
    }
    scene.keep_text = window::access::keep_running_text(
        scene.keep_running, static_cast<std::int32_t>(snapshot_.servers.idle_minutes), language_);
    scene.download_text = open_button_text(OpenKind::download);
    // The project's own database comes first and the wanted one fills in for it; with neither, the
    // name is empty. add_panel_elements picks it the same way, so both give the same port.
    auto database =
        !project->database.empty() ? project->database : (project->wants ? project->wants->database : std::string());
    scene.database_port = window::series_server_port(snapshot_.databases, database);
    auto server = window::series_server_state(snapshot_.databases, database);
    // The starting text needs a series to name, so an empty one falls back to the opening text, as
    // does a running server.
    scene.phpmyadmin_busy = server.state != "running" && !server.series.empty()
        ? window::ui_text_format(language_, UiTextId::starting_mariadb, {server.series})
        : std::string(window::ui_text(language_, UiTextId::opening_phpmyadmin));
    scene.palette = &theme_palette(dark_);
    scene.scroll_bar = &panel_bar_;
    scene.fonts = &fonts_;
    scene.language = language_;
    scene.dpi = metrics_.dpi;
    paint_project_panel(canvas, scene, pass);
}

// The shared elements are added before the panel is checked, so they are there without a selected
// project too.
void MainWindow::add_panel_elements(window::access::ElementTree& tree)
{
    shared_.add_elements(tree);
    const auto* project = selected_project();
    if (!panel_shown() || project == nullptr)
        return;
    // Laid out afresh, so the rectangles given to the tree match the present state and not the
    // last paint.
    build_panel_layout();
    PanelElementSource source;
    source.project = project;
    source.layout = &panel_layout_;
    source.php_layout = php_.active() ? &php_layout_ : nullptr;
    source.php = &php_;
    source.current = current_tab_;
    source.connected = snapshot_.state == window::ConnectionState::connected;
    source.folder_exists = window::folder_exists(project->path);
    source.phpmyadmin_installed = snapshot_.installed_runtimes.contains("phpmyadmin");
    source.phpmyadmin_opening = phpmyadmin_opening_;
    auto database =
        !project->database.empty() ? project->database : (project->wants ? project->wants->database : std::string());
    source.database_port = window::series_server_port(snapshot_.databases, database);
    // Texts follow the order of the buttons, and the shown choices below that of the rows, since
    // neither list carries a key to match by.
    for (const auto& [rect, kind] : panel_layout_.open_buttons)
        source.open_texts.push_back(open_button_text(kind));
    source.rows = &panel_rows_;
    for (const auto& row : panel_rows_)
        source.shown_choices.push_back(shown_use_value(row));
    source.keep_running = list_.marks().shown_keep_running(*project);
    source.removing = dialogs_.removing(project->name);
    source.busy = project_busy(project->name);
    source.idle_minutes = static_cast<std::int32_t>(snapshot_.servers.idle_minutes);
    if (project->wants && project->wants->php_off && project->php_files)
        source.php_off_note = window::ui_text(language_, UiTextId::php_off_php_files_sent);
    source.log = &snapshot_.log;
    source.language = language_;
    source.dpi = metrics_.dpi;
    panel_elements(tree, source);
}

}  // namespace zephrakon::window
