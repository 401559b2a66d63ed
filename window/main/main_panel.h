#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/access/element_tree.h"
#include "window/main/list_state.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_view.h"
#include "window/panel/panel_input.h"
#include "window/panel/panel_layout.h"
#include "window/panel/panel_versions.h"
#include "window/panel/php_tab.h"
#include "window/panel/php_tab_layout.h"
#include "window/shell/canvas.h"
#include "window/shell/scroll_bar.h"

// The main window's project panel: the selected project and its tabs, the panel's layout,
// scroll, keyboard place and painting, its clicks and keys, the versions asked for until the
// service sets them, phpMyAdmin's sign-on, and the PHP tab with its edit lines. UI thread only.
namespace zephrakon::window {

// What the panel asks of the window around it.
struct PanelHooks {
    // The wizard lies over the list and the panel.
    std::function<bool()> covered;
    // The window lays its parts out again (the edit lines move with the panel).
    std::function<void()> relayout;
    // A menu takes the pointer: what it was over is forgotten.
    std::function<void()> forget_hover;
    std::function<void(std::string_view text, bool error)> notice;
    std::function<void()> dismiss_error;
    std::function<void(std::string_view what)> couldnt_open;
    std::function<void()> quit;
    // The panel of `name` closed: the list's row of it gets the keyboard, the list's scroll is kept in range.
    std::function<void(const std::string& name)> closed;
    // The window's focus rings show, and are made to show.
    std::function<bool()> focus_marks;
    std::function<void()> show_focus_marks;
    std::function<void()> focus_search;
    // A rename, removal or backup of the project is on its way; its removal is.
    std::function<bool(const std::string& name)> busy;
    std::function<bool(const std::string& name)> removing;
    // The panel's own buttons for the project's row actions.
    std::function<void(const std::string& name)> remove;
    std::function<void(const std::string& name)> toggle_keep_running;
    std::function<void(const std::string& name)> install_missing;
    // The open row's buttons: the browser, the folder, a terminal, the code editor, ZephCMS Studio.
    std::function<void(OpenKind kind, const ProjectInfo& project)> open;
    // The code editor "Open in" starts, when one was found.
    std::function<std::optional<std::string>()> editor_name;
    // The settings window at the PHP series' defaults.
    std::function<void(const std::string& series)> open_php_defaults;
    // The .env lines were copied (or not): true when the settings window told of it itself.
    std::function<bool(bool copied)> env_copied;
};

class MainPanel {
public:
    // `marks` are the list's; `instance` and `data_folder` place phpMyAdmin's sign-on page.
    MainPanel(MainView& view, const ListMarks& marks, std::string instance,
              std::optional<std::filesystem::path> data_folder, PanelHooks hooks);

    // Shows the project's panel; false when the PHP tab's unsaved changes were kept.
    bool select(const std::string& name);
    void close();
    void choose_tab(PanelTab tab);
    // The service's list shows the selected project and no wizard lies over it.
    [[nodiscard]] bool shown() const;
    [[nodiscard]] PanelFrame frame() const;
    // The narrow layout: the panel covers the list.
    [[nodiscard]] bool covers_list() const { return !is_wide(frame()); }
    [[nodiscard]] const std::string& selected() const { return selected_; }
    [[nodiscard]] const ProjectInfo* selected_project() const;
    [[nodiscard]] PanelTab tab() const { return current_tab_; }
    [[nodiscard]] const PanelLayout& layout() const { return layout_; }
    [[nodiscard]] const PhpTabLayout& php_layout() const { return php_layout_; }
    [[nodiscard]] const PhpTab& php() const { return php_; }
    [[nodiscard]] PhpTab& php() { return php_; }
    [[nodiscard]] const ScrollBar& scroll_bar() const { return bar_; }
    [[nodiscard]] ScrollBar& scroll_bar() { return bar_; }
    // The keyboard's place in the panel's focus order; -1 while it is elsewhere.
    [[nodiscard]] int focus_index() const { return focus_; }
    void set_focus_index(int index) { focus_ = index; }
    [[nodiscard]] std::vector<PanelHit> focus_order() const;
    // The layout for the selected project, for a paint or a key before one.
    void build_layout();
    [[nodiscard]] HitTarget hit(std::int32_t x, std::int32_t y) const;
    // A click on one of the panel's targets (or the keyboard's activation of it).
    void press(const HitTarget& target);
    // A key while the panel has the keyboard; true when it took it.
    bool key(std::uint32_t key);
    void paint(Canvas& canvas, int pass, bool has_focus);
    void add_elements(access::ElementTree& tree);
    // Scrolls the panel so that the element shows whole.
    void bring_into_view(const PanelHit& hit);
    // The wheel over the panel.
    void wheel(std::int32_t delta);
    // The open buttons' tooltips (tools 10 to 14) follow the layout.
    void update_tooltips();
    // Drops what the tooltips were last given (the window placed its own again).
    void forget_tooltips() { open_tips_ = {}; }
    // The PHP tab's edit lines where the layout puts them, hidden off the tab.
    void place_php_lines();
    // An edit line's WM_COMMAND.
    void on_php_edit(std::int32_t control_id, std::uint32_t notification);
    // From an edit line: Esc (delta 0) gives the keyboard back to the panel; Ctrl+Tab switches the tab.
    void on_php_escape(int delta);
    // Asks about the PHP tab's unsaved changes when `asking`; false when they were kept.
    bool leave_php_tab(bool asking, const LeaveAction& action);
    // After each snapshot the window took over: the handed-over .env lines in the window's copy
    // are wiped once copied.
    void on_snapshot(Snapshot& snapshot);
    // A rename: the panel and what waits for the project take the new name.
    void rename(const std::string& old_name, const std::string& new_name);
    // The text of an open row's button.
    [[nodiscard]] std::string open_button_text(OpenKind kind) const;

private:
    [[nodiscard]] PanelTab effective_tab() const;
    void sync_tab();
    void resume(const LeaveAction& action);
    void show_tab(PanelTab tab);
    void rebuild_rows();
    // The entry a version row shows: the choice waiting for its reply, else the project's own.
    [[nodiscard]] std::size_t shown_use_value(const VersionRow& row) const;
    void set_scroll(std::int32_t offset);
    // The height of the current tab's content, scrolled or not.
    [[nodiscard]] std::int32_t content_height() const;
    void open_project(OpenKind kind);
    void switch_tab(int delta);
    void show_versions_menu(std::size_t row);
    void open_phpmyadmin();
    void apply_phpmyadmin_results();
    [[nodiscard]] PhpTabHooks php_hooks();
    void open_php_tab();
    void php_command(const HitTarget& target);
    void show_extensions_menu();
    void show_ini_choice_menu(std::size_t line);
    bool php_edit_key(std::int32_t control_id, std::uint64_t key);

    MainView& view_;
    const ListMarks& marks_;
    std::string instance_;
    std::optional<std::filesystem::path> data_folder_;
    PanelHooks hooks_;
    std::string selected_;
    PanelTab current_tab_ = PanelTab::general;
    PanelTab wanted_tab_ = PanelTab::general;  // stays when another project is selected
    bool tab_switch_waiting_ = false;          // the user kept the PHP tab's changes
    std::int32_t scroll_ = 0;
    int focus_ = -1;  // index into the panel's focus order; -1: the keyboard is elsewhere
    ScrollBar bar_;   // over the panel's viewport
    PanelLayout layout_;
    PhpTabLayout php_layout_;
    std::vector<VersionRow> rows_;
    // A project's runtime key to the version asked for, and the requests that wait to set one.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> pending_use_;
    std::map<RequestId, std::pair<std::string, std::string>> pending_use_requests_;
    bool phpmyadmin_opening_ = false;
    std::uint64_t phpmyadmin_request_ = 0;  // the panel's sign-on request
    // What the open buttons' tooltips were last given.
    struct OpenTip {
        Rect rect;
        std::string text;
    };
    std::array<OpenTip, 5> open_tips_{};
    PhpTab php_;
};

}  // namespace zephrakon::window
