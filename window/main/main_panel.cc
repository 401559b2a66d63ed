// The main window's project panel: selecting and closing a project, its tabs, its layout and
// painting, its clicks and keys, and what its buttons do.
#include "window/main/main_panel.h"

#include <algorithm>

#include "core/protocol/methods.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/window_messages.h"
#include "window/access/element_makers.h"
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

// The database the project uses, else the one its file asks for.
std::string project_database(const window::ProjectInfo& project)
{
    // Empty when neither names one; callers hand that on to the server lookups as it is.
    return !project.database.empty() ? project.database : (project.wants ? project.wants->database : std::string());
}

constexpr std::uintptr_t PanelBarTimer = 4;

bool is_panel_kind(HitKind kind)
{
    // Both ends count, so the panel's kinds must stay together in HitKind, between these two.
    return kind >= HitKind::panel_first && kind <= HitKind::panel_last;
}

PanelHit to_panel_hit(const HitTarget& target)
{
    // The cast goes by number, as does the one back in hit(): a panel kind must have the same
    // value in HitKind and PanelHitKind. Only kinds that pass is_panel_kind() may come here.
    return {static_cast<PanelHitKind>(target.kind), target.index};
}

}  // namespace

// The scroll bar's callback holds `this`, so the panel must stay at its address for as long as the
// bar can call it.
MainPanel::MainPanel(MainView& view, const ListMarks& marks, std::string instance,
                     std::optional<std::filesystem::path> data_folder, PanelHooks hooks)
    : view_(view)
    , marks_(marks)
    , instance_(std::move(instance))
    , data_folder_(std::move(data_folder))
    , hooks_(std::move(hooks))
    , bar_(PanelBarTimer, [this](std::int32_t offset) { set_scroll(offset); })
    , php_(php_hooks())
{
}

PanelFrame MainPanel::frame() const
{
    // The panel ends where the list does: above the toast while one shows.
    return {view_.metrics().width, view_.metrics().height - view_.metrics().notice_room, view_.metrics().dpi,
            header_height(view_.metrics())};
}

// Looked up by name at each call, because the pointer leads into the view's snapshot and must not
// be kept once that is replaced. Null also when the selected project has left the snapshot;
// selected_ keeps its name then.
const window::ProjectInfo* MainPanel::selected_project() const
{
    if (selected_.empty())
        return nullptr;
    for (const auto& project : view_.snapshot().projects) {
        if (project.name == selected_)
            return &project;
    }
    return nullptr;
}

// A selection can exist without being shown: the service may not be ready, the project may be
// missing, or something may cover the panel. selected_ is untouched by that, so the panel can
// return by itself.
bool MainPanel::shown() const
{
    return service_ready(view_.snapshot()) && selected_project() != nullptr && !(hooks_.covered());
}

// Three values play together: wanted_tab_ is what was asked for, this is what the project's tabs
// allow of it, and current_tab_ is what is on screen. The wish isn't changed here, so it counts
// again once the project has that tab.
PanelTab MainPanel::effective_tab() const
{
    const auto* project = selected_project();
    return project == nullptr ? PanelTab::general : tab_if_present(project_panel_tabs(*project), wanted_tab_);
}

// False means the PHP tab wouldn't be left and nothing has changed. The action handed to
// leave_php_tab() carries the name, so resume() can make the same call again later.
bool MainPanel::select(const std::string& name)
{
    if (name != selected_ && !leave_php_tab(true, {LeaveKind::select_project, PanelTab::general, name}))
        return false;
    php_.forget_card();
    // Set before rebuild_rows() and effective_tab(), which both read the selection.
    selected_ = name;
    scroll_ = 0;
    // focus_ is an index into focus_order(), and -1 means the panel has no keyboard focus. Beside
    // the list the focus isn't taken; in a narrow window it starts at the first item.
    focus_ = is_wide(frame()) ? -1 : 0;
    if (view_.worker())
        view_.worker()->select_project(name);
    rebuild_rows();
    tab_switch_waiting_ = false;
    current_tab_ = effective_tab();
    if (current_tab_ == PanelTab::php)
        open_php_tab();
    hooks_.relayout();
    view_.invalidate();
    return true;
}

void MainPanel::close()
{
    if (selected_.empty() || !leave_php_tab(true, {LeaveKind::close_panel, PanelTab::general, {}}))
        return;
    // The selection is emptied before the hooks run, so they already see a closed panel, while the
    // copy still tells them which project it was. wanted_tab_ stays, and the next selected project
    // opens on that tab if it has it.
    const std::string closed = std::exchange(selected_, {});
    php_.forget_card();
    rows_.clear();
    current_tab_ = PanelTab::general;
    tab_switch_waiting_ = false;
    focus_ = -1;
    scroll_ = 0;
    layout_ = {};
    // An empty name tells the worker that no project is selected.
    if (view_.worker())
        view_.worker()->select_project("");
    hooks_.closed(closed);
    hooks_.relayout();
    view_.invalidate();
}

// Switches without asking, so a caller must have left an active PHP tab first, as choose_tab() and
// sync_tab() do.
void MainPanel::show_tab(PanelTab tab)
{
    current_tab_ = tab;
    tab_switch_waiting_ = false;
    scroll_ = 0;
    if (tab == PanelTab::php)
        open_php_tab();
    hooks_.relayout();
    view_.invalidate();
}

void MainPanel::choose_tab(PanelTab tab)
{
    const auto* project = selected_project();
    if (project == nullptr)
        return;
    auto tabs = project_panel_tabs(*project);
    if (std::find(tabs.begin(), tabs.end(), tab) == tabs.end())
        return;
    if (tab == current_tab_) {
        wanted_tab_ = tab;
        return;
    }
    // A refusal leaves wanted_tab_ as it was; resume() comes back here with the same tab.
    if (!leave_php_tab(true, {LeaveKind::switch_tab, tab, {}}))
        return;
    wanted_tab_ = tab;
    // Each tab has its own focus order, so an old index would point at some other item. A panel
    // without the focus stays without it.
    if (focus_ >= 0)
        focus_ = 0;
    auto shown = effective_tab();
    if (shown != current_tab_)
        show_tab(shown);
    else if (shown == PanelTab::php && !php_.active() && !php_.saving())
        open_php_tab();
}

// Follows a change in the project's tabs that nobody chose: if the project loses the PHP tab while
// it is shown, the effective tab differs from current_tab_ and the panel moves there, as soon as
// the PHP tab can be left.
void MainPanel::sync_tab()
{
    if (!shown())
        return;
    auto shown = effective_tab();
    if (shown == current_tab_) {
        tab_switch_waiting_ = false;
        if (shown == PanelTab::php && !php_.active() && !php_.saving())
            open_php_tab();
        return;
    }
    if (current_tab_ == PanelTab::php && php_.active()) {
        if (tab_switch_waiting_)
            return;
        // The action is empty because there is no user's step to repeat; a later call of this
        // method completes the switch.
        if (!leave_php_tab(true, {})) {
            // Refused with neither a save nor a question under way, the switch is marked as
            // waiting, and later calls don't ask again. During a save or an open question the mark
            // stays off, so the next call tries once more.
            tab_switch_waiting_ = !php_.saving() && !php_.question_open();
            return;
        }
    }
    show_tab(shown);
}

// Runs the held-up step from its beginning, so its checks are made again against the present
// state: a tab that has gone since is simply not chosen.
void MainPanel::resume(const LeaveAction& action)
{
    switch (action.kind) {
    case LeaveKind::switch_tab:
        choose_tab(action.tab);
        break;
    case LeaveKind::select_project:
        (void)select(action.name);
        break;
    case LeaveKind::close_panel:
        close();
        break;
    case LeaveKind::quit:
        hooks_.quit();
        break;
    default:
        break;
    }
}

std::size_t MainPanel::shown_use_value(const VersionRow& row) const
{
    // The key holds the project's name as well as the row's, so a choice pending for one project
    // doesn't show on the same row of another.
    auto pending = pending_use_.find({selected_, row.key});
    return shown_choice(row, pending == pending_use_.end() ? nullptr : &pending->second);
}

void MainPanel::rebuild_rows()
{
    const auto* project = selected_project();
    rows_ = project ? project_version_rows(*project, view_.snapshot().installed_runtimes, view_.language())
                    : std::vector<VersionRow>{};
}

std::string MainPanel::open_button_text(OpenKind kind) const
{
    switch (kind) {
    case OpenKind::browser:
        return std::string(window::ui_text(view_.language(), UiTextId::open_browser));
    case OpenKind::folder:
        return std::string(window::ui_text(view_.language(), UiTextId::open_folder));
    case OpenKind::terminal:
        return std::string(window::ui_text(view_.language(), UiTextId::open_terminal));
    case OpenKind::editor:
        if (auto editor = hooks_.editor_name())
            return window::ui_text_format(view_.language(), UiTextId::project_open, {*editor});
        return std::string(window::ui_text(view_.language(), UiTextId::project_choose_code_editor));
    case OpenKind::studio:
        return std::string(window::ui_text(view_.language(), UiTextId::open_studio));
    // The download kind: its text is made from the runtimes the project lacks, and is empty
    // without a project.
    default: {
        const auto* project = selected_project();
        return project ? window::download_button_text(
                             window::missing_runtimes(*project, view_.snapshot().installed_runtimes), view_.language())
                       : std::string();
    }
    }
}

}  // namespace zephrakon::window

namespace zephrakon::window {

void MainPanel::build_layout()
{
    const auto* project = selected_project();
    // Both layouts and the scroll bar are emptied together, so nothing of the last project can be
    // drawn or hit.
    if (!service_ready(view_.snapshot()) || project == nullptr) {
        layout_ = {};
        php_layout_ = {};
        bar_.layout({}, 0, 0, view_.metrics().dpi);
        return;
    }
    PanelSource source;
    source.project = project;
    source.tabs = project_panel_tabs(*project);
    source.current = current_tab_;
    for (auto tab : shown_panel_tabs(source.tabs, current_tab_))
        source.tab_titles.emplace_back(window::ui_text(view_.language(), panel_tab_text(tab)));
    // Only where the row shows its download button: not while the download runs or the state
    // says otherwise.
    if (project_badge(view_.snapshot(), marks_, *project, view_.language()).kind == BadgeKind::download)
        source.download_text = open_button_text(OpenKind::download);
    // project_is_cms doesn't say which project it is about, so the log's project name has to
    // match. After a new selection the button waits for a snapshot whose log belongs to that
    // project.
    source.studio = view_.snapshot().log.project == project->name && view_.snapshot().project_is_cms &&
        view_.snapshot().cms_studio_found;
    source.version_rows = rows_.size();
    if (project->wants && project->wants->php_off && project->php_files)
        source.php_off_note = window::ui_text(view_.language(), UiTextId::php_off_php_files_sent);
    source.remove_texts = {std::string(window::ui_text(view_.language(), UiTextId::project_remove_from_zephrakon)),
                           std::string(window::ui_text(view_.language(), UiTextId::project_removing))};
    source.copy_text = window::ui_text(view_.language(), UiTextId::copy_env_lines);
    source.phpmyadmin_texts = phpmyadmin_button_texts(
        window::series_server_state(view_.snapshot().databases, project_database(*project)).series, view_.language());
    source.phpmyadmin_installed = view_.snapshot().installed_runtimes.contains("phpmyadmin");
    source.phpmyadmin_note = window::ui_text(view_.language(), UiTextId::download_phpmyadmin_settings_runtimes);
    source.database_user = database_user_text(
        *project, window::series_server_port(view_.snapshot().databases, project_database(*project)), view_.language());
    // The content's height is known only after a layout, so a scroll offset that has become too
    // large needs a second one. With 900 pixels of content in a viewport of 500 the largest offset
    // is 400: an offset of 650 is cut to 400 and the second pass lays out with that.
    for (int pass = 0; pass < 2; ++pass) {
        source.scroll = scroll_;
        layout_ = compute_panel_layout(frame(), source, view_.measure(), view_.fonts(), view_.right_to_left());
        // Cleared in each pass because content_height() reads it on the PHP tab, even when no PHP
        // card is active. When one is, its layout needs the panel and viewport just computed
        // above.
        php_layout_ = {};
        if (current_tab_ == PanelTab::php && php_.active()) {
            PhpTabSource php{project->name,       layout_.panel,   layout_.viewport, scroll_,
                             view_.metrics().dpi, php_.series(),   php_.card(),      php_extension_order(php_.edits()),
                             php_.line_names(),   php_.new_line(), php_.status(),    view_.language()};
            php_layout_ = layout_php_tab(php, view_.measure(), view_.fonts(), view_.right_to_left());
        }
        auto largest = std::max(0, content_height() - layout_.viewport.height());
        if (scroll_ <= largest)
            break;
        scroll_ = largest;
    }
    bar_.layout(layout_.viewport, content_height(), scroll_, view_.metrics().dpi);
}

std::int32_t MainPanel::content_height() const
{
    // The PHP tab's rows are laid out apart from the rest, so their height replaces the panel's
    // own.
    return current_tab_ == PanelTab::php ? php_layout_.content_height : layout_.content_height;
}

void MainPanel::set_scroll(std::int32_t offset)
{
    // Limits against the last layout. Content shorter than the viewport gives a limit of 0, and an
    // offset that doesn't change anything causes neither a layout nor a repaint.
    offset = std::clamp(offset, 0, std::max(0, content_height() - layout_.viewport.height()));
    if (offset == scroll_)
        return;
    scroll_ = offset;
    hooks_.relayout();
    view_.invalidate();
}

std::vector<PanelHit> MainPanel::focus_order() const
{
    const auto* php = current_tab_ == PanelTab::php && php_.active() ? &php_layout_ : nullptr;
    return panel_focus_order(layout_, php, current_tab_, view_.snapshot().state == window::ConnectionState::connected);
}

HitTarget MainPanel::hit(std::int32_t x, std::int32_t y) const
{
    // Between a new selection and its layout the rectangles still belong to the previous project.
    // Comparing the names keeps a click from reaching the wrong one.
    if (!shown() || layout_.name != selected_ || !layout_.panel.contains(x, y))
        return {};
    const auto* php = current_tab_ == PanelTab::php && php_.active() ? &php_layout_ : nullptr;
    auto hit = panel_hit_test(layout_, php, current_tab_, x, y);
    if (hit.kind == PanelHitKind::nothing)
        return {};
    // The project's name goes along so that paint() can ignore a hover left from another project.
    return {static_cast<HitKind>(hit.kind), hit.index, selected_};
}

// Draws with the layout that build_layout() left and doesn't renew it, so a change of state needs
// a relayout before the repaint.
void MainPanel::paint(Canvas& canvas, int pass, bool has_focus)
{
    const auto* project = selected_project();
    if (!shown() || project == nullptr)
        return;
    PanelScene scene;
    scene.layout = &layout_;
    scene.php_layout = php_.active() ? &php_layout_ : nullptr;
    scene.php = &php_;
    scene.project = project;
    scene.snapshot = &view_.snapshot();
    scene.current = current_tab_;
    if (view_.hover().name == selected_ && is_panel_kind(view_.hover().kind))
        scene.hover = to_panel_hit(view_.hover());
    auto order = focus_order();
    // The order can get shorter when the state changes while focus_ stays, so an index past its
    // end marks nothing.
    if (has_focus && hooks_.focus_marks() && focus_ >= 0 && focus_ < static_cast<int>(order.size()))
        scene.focused = order[static_cast<std::size_t>(focus_)];
    // The edit lines are controls with a keyboard focus of their own, which focus_ doesn't follow,
    // so each is asked. A line may have no box yet, or a box without its control.
    for (std::size_t line = 0; line < php_.line_names().size(); ++line) {
        auto* box = php_.box_at(line);
        if (box != nullptr && box->control() != nullptr && box->control()->has_focus())
            scene.php_focused_line = static_cast<int>(line);
    }
    scene.connected = view_.snapshot().state == window::ConnectionState::connected;
    // Asked anew in each pass, so a folder that was deleted or came back shows with the next
    // repaint.
    scene.folder_exists = window::folder_exists(project->path);
    scene.keep_running = marks_.shown_keep_running(*project);
    scene.removing = hooks_.removing(project->name);
    scene.phpmyadmin_opening = phpmyadmin_opening_;
    scene.phpmyadmin_installed = view_.snapshot().installed_runtimes.contains("phpmyadmin");
    for (std::size_t at = 0; at < rows_.size(); ++at) {
        const auto& row = rows_[at];
        auto shown = shown_use_value(row);
        scene.version_labels.push_back(row.label);
        // Labels and texts are matched by position, so a choice outside the row's list adds an
        // empty text instead of being skipped.
        scene.version_texts.push_back(shown < row.choices.size() ? row.choices[shown].label : std::string());
    }
    scene.keep_text = window::access::keep_running_text(
        scene.keep_running, static_cast<std::int32_t>(view_.snapshot().servers.idle_minutes), view_.language());
    scene.download_text = open_button_text(OpenKind::download);
    auto database = project_database(*project);
    scene.database_port = window::series_server_port(view_.snapshot().databases, database);
    auto server = window::series_server_state(view_.snapshot().databases, database);
    scene.phpmyadmin_busy = phpmyadmin_busy_text(server.series, server.state, view_.language());
    scene.palette = &theme_palette(view_.dark());
    scene.scroll_bar = &bar_;
    scene.fonts = &view_.fonts();
    scene.language = view_.language();
    scene.dpi = view_.metrics().dpi;
    paint_project_panel(canvas, scene, pass);
}

void MainPanel::add_elements(window::access::ElementTree& tree)
{
    const auto* project = selected_project();
    if (!shown() || project == nullptr)
        return;
    // Laid out first so that the elements' rectangles and the open buttons read below fit the
    // present state and not the last paint. This can also lower scroll_.
    build_layout();
    PanelElementSource source;
    source.project = project;
    source.layout = &layout_;
    source.php_layout = php_.active() ? &php_layout_ : nullptr;
    source.php = &php_;
    source.current = current_tab_;
    source.connected = view_.snapshot().state == window::ConnectionState::connected;
    source.folder_exists = window::folder_exists(project->path);
    source.phpmyadmin_installed = view_.snapshot().installed_runtimes.contains("phpmyadmin");
    source.phpmyadmin_opening = phpmyadmin_opening_;
    auto database = project_database(*project);
    source.database_port = window::series_server_port(view_.snapshot().databases, database);
    auto server = window::series_server_state(view_.snapshot().databases, database);
    source.phpmyadmin_busy = phpmyadmin_busy_text(server.series, server.state, view_.language());
    // One text for each open button in the layout's order, download included, as they are paired
    // by position.
    for (const auto& [rect, kind] : layout_.open_buttons)
        source.open_texts.push_back(open_button_text(kind));
    source.rows = &rows_;
    // These are indexes into each row's choices, with pending ones counted, so a screen reader
    // hears the same choice that is painted.
    for (const auto& row : rows_)
        source.shown_choices.push_back(shown_use_value(row));
    source.keep_running = marks_.shown_keep_running(*project);
    source.removing = hooks_.removing(project->name);
    source.busy = hooks_.busy(project->name);
    source.idle_minutes = static_cast<std::int32_t>(view_.snapshot().servers.idle_minutes);
    if (project->wants && project->wants->php_off && project->php_files)
        source.php_off_note = window::ui_text(view_.language(), UiTextId::php_off_php_files_sent);
    source.log = &view_.snapshot().log;
    source.language = view_.language();
    source.dpi = view_.metrics().dpi;
    panel_elements(tree, source);
}

}  // namespace zephrakon::window
