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
#include "platform/session/session_client.h"
#include "platform/ui/native_window.h"
#include "platform/ui/pango_text_measure.h"
#include "platform/ui/window_messages.h"
#include "window/jobs/job_box.h"
#include "window/main/focus_order.h"
#include "window/main/list_keys.h"
#include "window/main/list_state.h"
#include "window/main/main_access.h"
#include "window/main/main_dialogs.h"
#include "window/main/main_first_run.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_layout.h"
#include "window/main/main_list.h"
#include "window/main/main_messages.h"
#include "window/main/main_notice.h"
#include "window/main/main_openers.h"
#include "window/main/main_panel.h"
#include "window/main/main_settings_host.h"
#include "window/main/main_shared_sites.h"
#include "window/main/main_tray.h"
#include "window/main/main_update_bar.h"
#include "window/main/main_view.h"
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

// What a second start hands over: show the window, open the uninstall screens, open a backup
// (the record tag "ZPB1").
inline constexpr std::uint32_t HandoverShow = 1;
inline constexpr std::uint32_t HandoverUninstall = 14;
inline constexpr std::uint32_t HandoverBackup = 0x5A504231;
// A handed-over backup path is taken when it isn't empty, is shorter than 32,768 bytes and holds
// no zero byte; any other is ignored.
[[nodiscard]] bool handed_over_path_usable(std::string_view path);

class MainWindow final : public platform::WindowHandler, private MainAccessHost, private MainView {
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
    [[nodiscard]] platform::NativeWindow* native() const override { return window_.get(); }

    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t lparam) override;

    // For tests: the state the painters and the hit test read.
    [[nodiscard]] const window::Snapshot& snapshot() const override { return snapshot_; }
    // Null before the window is made and after it quit.
    [[nodiscard]] window::ServiceWorker* worker() const override { return worker_.get(); }
    [[nodiscard]] const std::vector<RowLayout>& rows() const { return list_.rows(); }
    [[nodiscard]] const MainMetrics& metrics() const override { return metrics_; }
    [[nodiscard]] Banner banner() const { return connection_banner(snapshot_, language_); }
    [[nodiscard]] const ListMarks& marks() const { return list_.marks(); }
    [[nodiscard]] EditBox& search_box() { return list_.search_line(); }
    [[nodiscard]] const NoticeState& notice() const { return notice_.state(); }
    [[nodiscard]] const Toast& toast() const { return notice_.toast(); }
    // Where the last paint put the toast, in the window's pixels; empty while none shows.
    [[nodiscard]] const ToastLayout& toast_layout() const { return notice_.toast_layout(); }
    [[nodiscard]] window::UiLanguage language() const override { return language_; }
    [[nodiscard]] const window::WindowSettings& settings() const { return settings_; }
    [[nodiscard]] bool dark() const override { return dark_; }
    [[nodiscard]] MainFirstRun& first_run() { return *first_run_; }
    [[nodiscard]] MainWizard& wizard() { return *wizard_; }
    [[nodiscard]] UpdateBar& update_bar() { return update_bar_.bar(); }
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
    [[nodiscard]] const HitTarget& hover() const override { return hover_; }
    [[nodiscard]] window::SettingsWindow* settings_window() const { return settings_host_.window(); }
    // What a project menu entry does, for the project of that name as the snapshot has it now.
    void run_project_command(const std::string& name, MenuCommand command);
    // Shows the project's panel; false when the PHP tab's unsaved changes were kept.
    bool select_project(const std::string& name) { return panel_.select(name); }
    void close_project_panel() { panel_.close(); }
    void choose_panel_tab(PanelTab tab) { panel_.choose_tab(tab); }
    // For tests: the panel as the last paint laid it out.
    [[nodiscard]] const std::string& selected_name() const { return panel_.selected(); }
    [[nodiscard]] PanelTab panel_tab() const { return panel_.selected().empty() ? PanelTab::general : panel_.tab(); }
    [[nodiscard]] const PanelLayout& panel_layout() const { return panel_.layout(); }
    [[nodiscard]] const PhpTabLayout& php_layout() const { return panel_.php_layout(); }
    [[nodiscard]] const PhpTab& php_tab() const { return panel_.php(); }
    [[nodiscard]] const ScrollBar& panel_scroll_bar() const { return panel_.scroll_bar(); }
    [[nodiscard]] const SharedCard& shared_card() const { return shared_.card(); }
    [[nodiscard]] bool shared_card_focused() const { return shared_.focused(); }
    // Renaming and removing a project, for the project panel and the context menus: each asks
    // its question and does nothing while the project is busy or another question is open.
    void begin_remove(const std::string& name) { dialogs_.begin_remove(name); }
    void ask_rename(const std::string& name) { dialogs_.ask_rename(name); }
    // A rename, removal or backup of the project is on its way: its other changes wait.
    [[nodiscard]] bool project_busy(const std::string& name) const { return dialogs_.busy(name); }
    // Backups, for the project panel and the context menus: asks the service what a backup would
    // hold, then where to save it; asks which backup to restore; asks for a new project's name
    // from a backup (`file` may be empty: the question asks for one). Each job shows its progress.
    void back_up_project(const std::string& name) { dialogs_.back_up(name); }
    void restore_project(const std::string& name) { dialogs_.restore(name); }
    void start_from_backup(const std::string& file) { dialogs_.start_from_backup(file); }
    // A backup .zip handed to the program: its new-project question opens once connected.
    void open_backup(const std::string& file) { dialogs_.open_backup(file); }
    // "Zephrakon", a line break and the summary or the banner, at most 127 characters.
    [[nodiscard]] std::string tray_tip() const;
    // A tray on the desktop shows the icon.
    [[nodiscard]] bool tray_hosted() const { return tray_.hosted(); }

private:
    // MainView: what the parts read of the window.
    [[nodiscard]] bool right_to_left() const override { return right_to_left_; }
    [[nodiscard]] const UiFonts& fonts() const override { return fonts_; }
    [[nodiscard]] platform::TextMeasure& measure() override { return measure_; }
    // What each part asks of the window around it (main_window_parts.cc).
    [[nodiscard]] ListHooks list_hooks();
    [[nodiscard]] OpenerHooks opener_hooks();
    [[nodiscard]] PanelHooks panel_hooks();
    [[nodiscard]] SharedSitesHooks shared_hooks();
    [[nodiscard]] DialogHooks dialog_hooks();
    [[nodiscard]] UpdateBarHooks update_bar_hooks();
    [[nodiscard]] FirstRunHooks first_run_hooks();
    [[nodiscard]] MainWizardHooks wizard_hooks();
    // The update run starts, once nothing holds the window; it waits for the window to go.
    void update_now();
    // The first run is recorded as done in window.json; the save's failure, if any.
    [[nodiscard]] std::optional<std::string> save_first_run_done();
    // The first-run page opens over the wizard and the panel: both close.
    void first_run_opening();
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
    void end_after_stop(const std::string& stop_error);
    void on_settings_closed(bool quit_now);
    // The project actions (main_window_actions.cc).
    void on_context_menu(std::int64_t point);
    // `name` is a copy: the menu waits in a loop of its own, where a paint lays the rows out anew.
    void project_menu(std::string name, std::int32_t x, std::int32_t y);
    void shared_menu(std::int32_t x, std::int32_t y);
    // Shows the menu at the client point; the enabled entry chosen, none when it was dismissed.
    [[nodiscard]] std::optional<MenuCommand> pick_from_menu(const std::vector<MenuItem>& items,
                                                            const std::string& editor, std::int32_t x, std::int32_t y);
    // The notice's "Show in folder" was chosen: the notice goes and its file shows in its folder.
    void show_notice_file();
    void toggle_keep_running(const std::string& name);
    // A key while the Shared sites card has the keyboard.
    void shared_key(std::uint32_t key);
    // The dialogs' replies out of a snapshot; whatever the window keeps under a renamed
    // project's name takes the new one, `focused_name` (the list's focused row) too.
    void apply_dialog_replies(window::Snapshot& copy, std::string& focused_name);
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
    // Where no tray shows the icon: the notice that closing the window quits, once.
    void tell_closing_quits();
    void take_handovers();
    void update_tray_tip();
    void dismiss_error_notice() { notice_.dismiss_error(); }
    void on_mouse_move(std::int32_t x, std::int32_t y);
    void on_button_down(std::int32_t x, std::int32_t y);
    void on_button_up(std::int32_t x, std::int32_t y);
    void on_key_down(std::uint32_t key);
    // The list's own keys: moving along the rows, selecting, switching, and what leads on from there.
    void list_key_down(const KeyInput& input);
    void wizard_key(const KeyInput& input);
    void activate(const HitTarget& target);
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
    std::unique_ptr<platform::SessionClient> session_;  // the desktop session's end comes as WM_ENDSESSION
    bool folder_dialog_open_ = false;                   // the add-existing-folder picker shows
    window::Snapshot snapshot_;
    MainMetrics metrics_;
    UiFonts fonts_;
    platform::PangoTextMeasure measure_;
    bool dark_ = false;
    HitTarget hover_;
    HitTarget pressed_;
    std::string pending_selection_;         // the project to select once the list shows it
    HitKind top_focus_ = HitKind::nothing;  // "+ New project" or the settings button has it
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
    // The parts read the window through MainView and hold hooks into it: made in the
    // constructor, gone first.
    MainOpeners openers_;
    MainList list_;
    MainSharedSites shared_;
    MainPanel panel_;
    MainDialogs dialogs_;
    MainUpdateBar update_bar_;
    std::unique_ptr<MainFirstRun> first_run_;
    std::unique_ptr<MainWizard> wizard_;
};

}  // namespace zephrakon::window
