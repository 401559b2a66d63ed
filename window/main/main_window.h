#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/ui/native_window.h"
#include "platform/ui/pango_text_measure.h"
#include "platform/ui/window_messages.h"
#include "window/jobs/backup_models.h"
#include "window/jobs/job_box.h"
#include "window/main/list_state.h"
#include "window/main/main_access.h"
#include "window/main/main_first_run.h"
#include "window/main/main_input.h"
#include "window/main/main_layout.h"
#include "window/main/main_notice.h"
#include "window/main/main_settings_host.h"
#include "window/main/main_tray.h"
#include "window/main/main_wizard.h"
#include "window/panel/panel_input.h"
#include "window/panel/panel_layout.h"
#include "window/panel/panel_versions.h"
#include "window/panel/php_tab.h"
#include "window/panel/php_tab_layout.h"
#include "window/panel/project_menu.h"
#include "window/panel/shared_card.h"
#include "window/settings/settings_window.h"
#include "window/shell/code_editor_detection.h"
#include "window/shell/edit_box.h"
#include "window/shell/notices.h"
#include "window/shell/scroll_bar.h"
#include "window/shell/toast.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/window_settings.h"
#include "window/wizard/project_changes.h"
#include "window/worker/service_worker.h"

// The program's main window: the top bar with its search box, the project list, the status
// strip with the connection banner. It reaches the service only through its ServiceWorker. UI
// thread only.
namespace zephrakon::window {

// The main window's own messages (WM_APP + n).
inline constexpr std::uint32_t ShowWindowMessage = platform::WM_APP + 1;
inline constexpr std::uint32_t SnapshotMessage = platform::WM_APP + 2;
inline constexpr std::uint32_t TrayMessage = platform::WM_APP + 3;
// The settings window went; wParam 1 when the program quits now.
inline constexpr std::uint32_t SettingsClosedMessage = platform::WM_APP + 4;
// wParam what changed (0 language, 1 theme, 2 close quits, 3 start in tray), lParam its value.
inline constexpr std::uint32_t SettingsResultMessage = platform::WM_APP + 7;
// From the PHP tab's edit lines: Esc gives the keyboard back to the panel; Ctrl+Tab (wParam 1
// forward, 0 backward) switches the tab.
inline constexpr std::uint32_t PhpEscapeMessage = platform::WM_APP + 5;
inline constexpr std::uint32_t PhpTabSwitchMessage = platform::WM_APP + 6;
// The Trash mover finished a check or a move (main_window_changes.cc).
inline constexpr std::uint32_t TrashMessage = platform::WM_APP + 9;
// A backup plan or a backup file waits for its question (main_window_backups.cc).
inline constexpr std::uint32_t OpenBackupMessage = platform::WM_APP + 13;
inline constexpr std::uint32_t ToastMessage = platform::WM_APP + 10;
inline constexpr std::uint32_t ElementActionsMessage = platform::WM_APP + 11;  // a screen reader's queued actions
inline constexpr std::uint32_t HandoverArrived = platform::WM_APP + 20;
inline constexpr std::uint32_t MakeSearchMessage = platform::WM_APP + 21;  // after the first paint
// The search line's control id: its changes come as WM_COMMAND with it.
inline constexpr std::int32_t SearchBoxId = 1;

// What a second start hands over: show the window, open the uninstall screens, open a backup
// (the record tag "ZPB1").
inline constexpr std::uint32_t HandoverShow = 1;
inline constexpr std::uint32_t HandoverUninstall = 14;
inline constexpr std::uint32_t HandoverBackup = 0x5A504231;
// A handed-over backup path is taken when it isn't empty, is shorter than 32,768 bytes and holds
// no zero byte; any other is ignored.
[[nodiscard]] bool handed_over_path_usable(std::string_view path);

// What the project pages of their own (rename, backups, removal) do for a project; each is
// called on the UI thread with the project's name.
struct ProjectDialogHooks {
    std::function<void(const std::string& name)> rename;
    std::function<void(const std::string& name)> back_up;
    std::function<void(const std::string& name)> restore;
    std::function<void(const std::string& name)> remove;
};

class MainWindow final : public platform::WindowHandler, private MainAccessHost {
public:
    // `data_folder` holds window.json; without one the preferences aren't saved.
    MainWindow(window::UiLanguage language, window::WindowSettings settings, std::string instance,
               std::optional<std::filesystem::path> data_folder);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Makes the window, hidden when `show` is false.
    [[nodiscard]] base::Result<void> create_window(bool show);
    // Runs once after the first completed paint.
    void set_first_paint_hook(std::function<void()> hook) { first_paint_ = std::move(hook); }
    // Offered every timer the window's own parts don't use; true when it took it.
    void set_timer_hook(std::function<bool(std::uintptr_t)> hook) { timer_hook_ = std::move(hook); }
    // Runs when the window has been destroyed.
    void set_destroy_hook(std::function<void()> hook) { destroy_hook_ = std::move(hook); }
    // True once the window is gone for good (the loop may end); a re-creation doesn't count.
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    // 1 when the window couldn't be made again after a language change, else 0.
    [[nodiscard]] int exit_code() const { return exit_code_; }
    // The settings window's "Remove Zephrakon…" asked for the uninstall screens after the quit.
    [[nodiscard]] bool uninstall_after_quit() const { return uninstall_after_quit_; }
    [[nodiscard]] platform::NativeWindow* native() const { return window_.get(); }

    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t lparam) override;

    // For tests: the state the painters and the hit test read.
    [[nodiscard]] const window::Snapshot& snapshot() const { return snapshot_; }
    // Null before the window is made and after it quit.
    [[nodiscard]] window::ServiceWorker* worker() const { return worker_.get(); }
    [[nodiscard]] const std::vector<RowLayout>& rows() const { return rows_; }
    [[nodiscard]] const MainMetrics& metrics() const { return metrics_; }
    [[nodiscard]] Banner banner() const { return connection_banner(snapshot_, language_); }
    [[nodiscard]] const ListMarks& marks() const { return marks_; }
    [[nodiscard]] EditBox& search_box() { return search_; }
    [[nodiscard]] const NoticeState& notice() const { return notice_.state(); }
    [[nodiscard]] const Toast& toast() const { return notice_.toast(); }
    // Where the last paint put the toast, in the window's pixels; empty while none shows.
    [[nodiscard]] const ToastLayout& toast_layout() const { return notice_.toast_layout(); }
    [[nodiscard]] window::UiLanguage language() const { return language_; }
    [[nodiscard]] const window::WindowSettings& settings() const { return settings_; }
    [[nodiscard]] bool dark() const { return dark_; }
    [[nodiscard]] MainFirstRun& first_run() { return *first_run_; }
    [[nodiscard]] MainWizard& wizard() { return *wizard_; }
    // The new-project wizard in place of the list ("+ New project", Ctrl+N).
    void open_wizard();
    // What screen readers read and act on.
    [[nodiscard]] MainAccess& access() { return access_; }

    void show_window();
    void quit();
    // Quits, then the uninstall screens run.
    void begin_removal();
    // Replaces the notice; a plain one goes after 4 seconds, an error stays until closed.
    void show_notice(std::string_view text, bool error);
    // A plain notice whose action, "Show in folder", shows the file selected in its folder.
    void show_notice_with_file(std::string_view text, const std::string& file);
    void notice_event(NoticeEvent event) { notice_.step(event); }
    // A preference changed (SettingsResultMessage): saved to window.json, then applied; a new
    // language builds the window again.
    void on_settings_result(std::uint64_t what, std::int64_t value);
    // Destroys the window and makes it again in `language`, where it was and as it was shown,
    // with the search text, the scroll offset and the notice kept; the worker carries on.
    void recreate_window(window::UiLanguage language);
    // Opens the settings window, or brings it to the front.
    void open_settings();
    // The same, on its Shared sites page (the Shared sites card's gear).
    void open_shared_settings();
    // The settings window at its code editor card.
    void open_editor_settings();
    // The code editor setting may have changed: the editors are looked for again.
    void on_editor_changed();
    // Asks for a folder and adds it as a project. Nothing while the service isn't connected or
    // the picker shows already.
    void add_existing_folder();
    [[nodiscard]] bool folder_dialog_open() const { return folder_dialog_open_; }
    // What the pointer is over, as the window last saw it.
    [[nodiscard]] const HitTarget& hover() const { return hover_; }
    [[nodiscard]] window::SettingsWindow* settings_window() const { return settings_host_.window(); }
    // What a project menu entry does, for the project of that name as the snapshot has it now.
    void run_project_command(const std::string& name, MenuCommand command);
    // Shows the project's panel; false when the PHP tab's unsaved changes were kept.
    bool select_project(const std::string& name);
    void close_project_panel();
    void choose_panel_tab(PanelTab tab);
    // For tests: the panel as the last paint laid it out.
    [[nodiscard]] const std::string& selected_name() const { return selected_; }
    [[nodiscard]] PanelTab panel_tab() const { return selected_.empty() ? PanelTab::general : current_tab_; }
    [[nodiscard]] const PanelLayout& panel_layout() const { return panel_layout_; }
    [[nodiscard]] const PhpTabLayout& php_layout() const { return php_layout_; }
    [[nodiscard]] const PhpTab& php_tab() const { return php_; }
    [[nodiscard]] const ScrollBar& panel_scroll_bar() const { return panel_bar_; }
    [[nodiscard]] const SharedCard& shared_card() const { return shared_card_; }
    [[nodiscard]] bool shared_card_focused() const { return shared_focused_; }
    // Renaming and removing a project, for the project panel and the context menus: each asks
    // its question and does nothing while the project is busy or another question is open.
    void begin_remove(const std::string& name);
    void ask_rename(const std::string& name);
    // A rename, removal or backup of the project is on its way: its other changes wait.
    [[nodiscard]] bool project_busy(const std::string& name) const;
    // Backups, for the project panel and the context menus: asks the service what a backup would
    // hold, then where to save it; asks which backup to restore; asks for a new project's name
    // from a backup (`file` may be empty: the question asks for one). Each job shows its progress.
    void back_up_project(const std::string& name);
    void restore_project(const std::string& name);
    void start_from_backup(const std::string& file);
    // A backup .zip handed to the program: its new-project question opens once connected.
    void open_backup(const std::string& file);
    // "Zephrakon", a line break and the summary or the banner, at most 127 characters.
    [[nodiscard]] std::string tray_tip() const;
    // A tray on the desktop shows the icon.
    [[nodiscard]] bool tray_hosted() const { return tray_.hosted(); }

private:
    friend class MainFirstRun;
    friend class MainWizard;

    // The window's messages in three groups: its frame (creation, size, theme, focus, paint,
    // close), the pointer and keyboard, and the timers and the program's own messages.
    std::int64_t on_frame_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam);
    std::int64_t on_input_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam);
    std::int64_t on_own_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam);
    [[nodiscard]] base::Result<void> make_window(platform::ShowState show,
                                                 const std::optional<platform::PixelRect>& placement);
    void on_create(platform::NativeWindow& window);
    void make_search_box();
    void on_dpi_changed(std::int32_t dpi, std::int64_t suggested_size);
    void apply_theme();
    void place_tooltips();
    void update_panel_tooltips();
    void end_after_stop(const std::string& stop_error);
    void on_settings_closed(bool quit_now);
    // The project actions (main_window_actions.cc).
    void on_context_menu(std::int64_t point);
    void project_menu(const std::string& name, std::int32_t x, std::int32_t y);
    void shared_menu(std::int32_t x, std::int32_t y);
    // Shows the menu at the client point; the enabled entry chosen, none when it was dismissed.
    [[nodiscard]] std::optional<MenuCommand> pick_from_menu(const std::vector<MenuItem>& items,
                                                            const std::string& editor, std::int32_t x, std::int32_t y);
    void open_shared_address();
    void show_couldnt_open(std::string_view what);
    // The notice's "Show in folder" was chosen: the notice goes and its file shows in its folder.
    void show_notice_file();
    void explore_folder(const std::string& folder);
    void open_terminal_in(const std::string& folder);
    void detect_editors_once();
    void open_in_editor(const std::string& folder);
    void copy_address(const std::string& address);
    void toggle_keep_running(const std::string& name);
    // The project panel (main_window_panel.cc, main_window_php.cc).
    [[nodiscard]] PanelFrame panel_frame() const;
    [[nodiscard]] const window::ProjectInfo* selected_project() const;
    [[nodiscard]] bool panel_shown() const;
    [[nodiscard]] PanelTab effective_panel_tab() const;
    void sync_panel_tab();
    void resume_panel_action(const LeaveAction& action);
    void show_panel_tab(PanelTab tab);
    void rebuild_panel_rows();
    // The entry a version row shows: the choice waiting for its reply, else the project's own.
    [[nodiscard]] std::size_t shown_use_value(const VersionRow& row) const;
    void build_panel_layout();
    void set_panel_scroll(std::int32_t offset);
    // The height of the current tab's content, scrolled or not.
    [[nodiscard]] std::int32_t panel_content_height() const;
    [[nodiscard]] std::vector<PanelHit> panel_focus() const;
    [[nodiscard]] HitTarget panel_hit(std::int32_t x, std::int32_t y) const;
    void panel_button(const HitTarget& target);
    void open_project(OpenKind kind);
    // ZephCMS Studio on the folder; `quiet` says nothing when it isn't installed.
    void open_project_with(const std::string& folder, bool quiet);
    [[nodiscard]] std::string open_button_text(OpenKind kind);
    bool panel_key(std::uint32_t key);
    void switch_panel_tab(int delta);
    void scroll_panel_into_view(const PanelHit& hit);
    void show_versions_menu(std::size_t row);
    void open_phpmyadmin();
    void apply_phpmyadmin_results();
    void paint_panel(Canvas& canvas, int pass, bool has_focus);
    void add_panel_elements(window::access::ElementTree& tree);
    // The Shared sites card (main_window_shared.cc).
    [[nodiscard]] bool shared_sites_shown() const;
    [[nodiscard]] bool shared_switch_on() const;
    void build_shared_card();
    void paint_shared(Canvas& canvas, int pass);
    [[nodiscard]] HitTarget shared_hit(std::int32_t x, std::int32_t y) const;
    void shared_action(HitKind kind);
    void count_shared_requests();
    // The versions asked for a renamed project, and the requests that set them, take its new name.
    void rename_pending_uses(const std::string& old_name, const std::string& new_name);
    void shared_key(std::uint32_t key);
    void apply_panel_snapshot();
    void begin_project_dialog(const std::function<void(const std::string&)>& hook, const std::string& name);
    // The PHP tab (main_window_php.cc).
    [[nodiscard]] PhpTabHooks php_hooks();
    bool leave_php_tab(bool asking, const LeaveAction& action);
    void open_php_tab();
    void php_command(const HitTarget& target);
    void show_extensions_menu();
    void show_ini_choice_menu(std::size_t line);
    void on_php_edit(std::int32_t control_id, std::uint32_t notification);
    bool php_edit_key(std::int32_t control_id, std::uint64_t key);
    void place_php_edits();
    // The rename and remove flows (main_window_changes.cc).
    void make_project_changes();
    // `focused_name`, the list's focused row, follows a rename too.
    void apply_project_changes(window::Snapshot& copy, std::string& focused_name);
    void apply_backup_replies(window::Snapshot& copy);
    void open_backup_file();
    void show_job_outcome(client::BackupJobKind kind, const std::string& name, const window::JobResult& result);
    [[nodiscard]] bool backup_flow_may_start() const;
    // The flow's last dialog closed: a quit asked while it showed goes now, after its notice.
    void end_job_flow();
    void on_destroy();
    void update_fonts();
    // The toast lies over the status strip, which holds no control; a notice taller than the band
    // below the list, the panel and the wizard makes them end above it while it shows.
    void make_notice_room();
    [[nodiscard]] std::int32_t toast_bottom() const;
    void layout();
    void build_rows();
    void paint(platform::NativeWindow& window);
    void apply_snapshot();
    void apply_search();
    // The search line's text changed: the list shows what matches it, from the top.
    void on_search_changed();
    // Where no tray shows the icon: the notice that closing the window quits, once.
    void tell_closing_quits();
    void take_handovers();
    void update_tray_tip();
    void dismiss_error_notice() { notice_.dismiss_error(); }
    void set_list_scroll(std::int32_t offset);
    void on_mouse_move(std::int32_t x, std::int32_t y);
    void on_button_down(std::int32_t x, std::int32_t y);
    void on_button_up(std::int32_t x, std::int32_t y);
    void on_key_down(std::uint32_t key);
    void wizard_key(const KeyInput& input);
    void activate(const HitTarget& target);
    void toggle_project(const std::string& name);
    void install_missing_runtimes(const std::string& name);
    [[nodiscard]] const window::ProjectInfo* find_project(const std::string& name) const;
    // The project when its changes may be sent now: it is listed, the service connected.
    [[nodiscard]] const window::ProjectInfo* changeable_project(const std::string& name) const;
    [[nodiscard]] HitTarget hit(std::int32_t x, std::int32_t y) const;
    // The screen-reader side (main_window_access.cc).
    [[nodiscard]] MainElementInputs element_inputs() override;
    [[nodiscard]] bool takes_element_actions() const override;
    void perform_element_action(const window::access::UiElement& element,
                                window::access::ElementAction action) override;
    void post_element_actions() override;
    [[nodiscard]] bool window_has_focus() const override;
    // Moves the keyboard focus to a target, with focus marks; a row is scrolled into view.
    void focus_target(const HitTarget& target);
    // Tab's ring through the window's parts (main_window_input_focus.cc).
    [[nodiscard]] FocusStops focus_stops();
    [[nodiscard]] FocusPlace focus_place();
    // The target the keyboard is on outside the list's rows (top bar, update bar, panel, card).
    [[nodiscard]] HitTarget focused_part();
    void tab_focus(const FocusPlace& from, bool backwards);
    void move_focus_to(const FocusPlace& place, bool backwards);
    // Enter, Down or Esc in the search line: the focused row, else the first one, else the card.
    void focus_list_from_search();
    // Drops the keyboard focus of the top bar's buttons, the update bar, the panel and the card.
    void clear_part_focus();
    // Makes the visible row of that project the focused one and scrolls it into view; false when
    // no visible row shows it.
    bool focus_row_of(const std::string& name);

    window::UiLanguage language_;
    bool right_to_left_;
    window::WindowSettings settings_;
    std::string instance_;
    std::optional<std::filesystem::path> data_folder_;
    std::unique_ptr<platform::NativeWindow> window_;
    // The window a re-creation replaced, gone but kept until the next one: the message that asked
    // for the change is still being answered by it.
    std::unique_ptr<platform::NativeWindow> retired_window_;
    MainTray tray_;
    std::unique_ptr<window::ServiceWorker> worker_;
    std::unique_ptr<window::ProjectChanges> changes_;  // made with the first window
    bool job_dialog_open_ = false;                     // a backup question or job dialog shows
    bool folder_dialog_open_ = false;                  // the add-existing-folder picker shows
    bool quit_after_job_ = false;                      // a quit asked meanwhile, carried out after it
    std::string pending_plan_;                         // the project whose backup.plan is asked
    std::optional<client::BackupPlan> waiting_plan_;   // answered, waiting for its question
    std::string pending_backup_file_;                  // handed over, waiting for a connection
    std::map<std::string, std::string> last_backups_;  // project to this session's last backup of it
    window::Snapshot snapshot_;
    ListMarks marks_;
    MainMetrics metrics_;
    UiFonts fonts_;
    platform::PangoTextMeasure measure_;
    bool dark_ = false;
    EditBox search_;
    std::string search_text_;
    bool search_asked_ = false;  // the search line's entry is on its way after the first paint
    std::vector<std::size_t> visible_;
    std::vector<RowLayout> rows_;
    std::int32_t list_scroll_ = 0;
    ScrollBar list_bar_;
    ScrollBar panel_bar_;  // over the panel's viewport
    HitTarget hover_;
    HitTarget pressed_;
    ListFocus focus_;
    std::string selected_;
    std::string pending_selection_;
    PanelTab current_tab_ = PanelTab::general;
    PanelTab wanted_tab_ = PanelTab::general;  // stays when another project is selected
    bool tab_switch_waiting_ = false;          // the user kept the PHP tab's changes
    std::int32_t panel_scroll_ = 0;
    int panel_focus_ = -1;  // index into the panel's focus order; -1: the keyboard is elsewhere
    PanelLayout panel_layout_;
    PhpTabLayout php_layout_;
    std::vector<VersionRow> panel_rows_;
    // A project's runtime key to the version asked for, and the requests that wait to set one.
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> pending_use_;
    std::map<window::RequestId, std::pair<std::string, std::string>> pending_use_requests_;
    bool phpmyadmin_opening_ = false;
    // What the open buttons' tooltips were last given.
    struct OpenTip {
        Rect rect;
        std::string text;
    };
    std::array<OpenTip, 5> open_tips_{};
    PhpTab php_;
    SharedCard shared_card_;
    std::optional<bool> shared_pending_on_;       // the switch as asked for, until answered
    std::set<window::RequestId> shared_pending_;  // switch requests not yet answered
    bool shared_focused_ = false;                 // the card has the keyboard
    HitKind top_focus_ = HitKind::nothing;        // "+ New project" or the settings button has it
    int shared_focus_ = 0;                        // its element's place in the card's focus order
    ProjectDialogHooks dialogs_;
    bool editors_checked_ = false;                       // the code editors were looked for
    std::optional<window::EditorLaunch> chosen_editor_;  // what "Open in" starts, when one was found
    bool quitting_ = false;
    bool closing_quits_told_ = false;  // the notice that closing quits (no tray) was shown
    bool recreating_ = false;          // the window is destroyed only to be made again
    bool destroyed_ = false;
    int exit_code_ = 0;
    bool uninstall_after_quit_ = false;
    MainSettingsHost settings_host_;
    std::function<void()> first_paint_;
    std::function<bool(std::uintptr_t)> timer_hook_;
    std::function<void()> destroy_hook_;
    MainAccess access_{*this};
    MainNotice notice_{window_, access_};
    bool search_hidden_ = false;  // the first-run page has the window
    // Holds references to snapshot_ and the rest: made in the constructor, gone first.
    std::unique_ptr<MainFirstRun> first_run_;
    std::unique_ptr<MainWizard> wizard_;  // the same
};

}  // namespace zephrakon::window
