#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/handover_socket.h"
#include "platform/ui/native_window.h"
#include "platform/ui/pango_text_measure.h"
#include "platform/ui/tray_icon.h"
#include "platform/ui/window_messages.h"
#include "window/main/list_state.h"
#include "window/main/main_access.h"
#include "window/main/main_input.h"
#include "window/main/main_layout.h"
#include "window/main/notices.h"
#include "window/main/project_menu.h"
#include "window/shell/code_editor_detection.h"
#include "window/shell/edit_box.h"
#include "window/shell/scroll_bar.h"
#include "window/shell/toast.h"
#include "window/shell/ui_fonts.h"
#include "window/shell/window_settings.h"
#include "window/worker/service_worker.h"

// The program's main window: the top bar with its search box, the project list, the status
// strip with the connection banner. It reaches the service only through its ServiceWorker. UI
// thread only.
namespace zephrakon::window {

// The main window's own messages (WM_APP + n).
inline constexpr std::uint32_t ShowWindowMessage = platform::WM_APP + 1;
inline constexpr std::uint32_t SnapshotMessage = platform::WM_APP + 2;
inline constexpr std::uint32_t TrayMessage = platform::WM_APP + 3;
// wParam what changed (0 language, 1 theme, 2 close quits, 3 start in tray), lParam its value.
inline constexpr std::uint32_t SettingsResultMessage = platform::WM_APP + 7;
inline constexpr std::uint32_t ToastMessage = platform::WM_APP + 10;
inline constexpr std::uint32_t ElementActionsMessage = platform::WM_APP + 11;  // a screen reader's queued actions
inline constexpr std::uint32_t HandoverArrived = platform::WM_APP + 20;
inline constexpr std::uint32_t MakeSearchMessage = platform::WM_APP + 21;  // after the first paint

// What a second start hands over: show the window, open the uninstall screens, open a backup
// (the record tag "ZPB1").
inline constexpr std::uint32_t HandoverShow = 1;
inline constexpr std::uint32_t HandoverUninstall = 14;
inline constexpr std::uint32_t HandoverBackup = 0x5A504231;

class MainWindow final : public platform::WindowHandler, private MainAccessHost {
public:
    // `data_folder` holds window.json; without one the preferences aren't saved.
    MainWindow(window::UiLanguage language, window::WindowSettings settings, std::string instance,
               std::optional<std::filesystem::path> data_folder);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Makes the window, hidden when `show` is false; false with `error`.
    [[nodiscard]] bool create_window(bool show, std::string& error);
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
    [[nodiscard]] platform::NativeWindow* native() const { return window_.get(); }

    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t lparam) override;

    // For tests: the state the painters and the hit test read.
    [[nodiscard]] const window::Snapshot& snapshot() const { return snapshot_; }
    [[nodiscard]] const std::vector<RowLayout>& rows() const { return rows_; }
    [[nodiscard]] const MainMetrics& metrics() const { return metrics_; }
    [[nodiscard]] Banner banner() const { return connection_banner(snapshot_, language_); }
    [[nodiscard]] const ListMarks& marks() const { return marks_; }
    [[nodiscard]] EditBox& search_box() { return search_; }
    [[nodiscard]] const NoticeState& notice() const { return notice_; }
    [[nodiscard]] const Toast& toast() const { return toast_; }
    [[nodiscard]] window::UiLanguage language() const { return language_; }
    [[nodiscard]] const window::WindowSettings& settings() const { return settings_; }
    [[nodiscard]] bool dark() const { return dark_; }
    // What screen readers read and act on.
    [[nodiscard]] MainAccess& access() { return access_; }

    void show_window();
    void quit();
    // Replaces the notice; a plain one goes after 4 seconds, an error stays until closed.
    void show_notice(std::string_view text, bool error);
    void notice_event(NoticeEvent event);
    // A preference changed (SettingsResultMessage): saved to window.json, then applied; a new
    // language builds the window again.
    void on_settings_result(std::uint64_t what, std::int64_t value);
    // Destroys the window and makes it again in `language`, where it was and as it was shown,
    // with the search text, the scroll offset and the notice kept; the worker carries on.
    void recreate_window(window::UiLanguage language);
    // What a project menu entry does, for the project of that name as the snapshot has it now.
    void run_project_command(const std::string& name, MenuCommand command);
    // "Zephrakon", a line break and the summary or the banner, at most 127 characters.
    [[nodiscard]] std::string tray_tip() const;
    // A tray on the desktop shows the icon.
    [[nodiscard]] bool tray_hosted() const { return tray_ && tray_->hosted(); }

private:
    // The window's messages in three groups: its frame (creation, size, theme, focus, paint,
    // close), the pointer and keyboard, and the timers and the program's own messages.
    std::int64_t on_frame_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam);
    std::int64_t on_input_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam);
    std::int64_t on_own_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam);
    [[nodiscard]] bool make_window(platform::ShowState show, const std::optional<platform::PixelRect>& placement,
                                   std::string& error);
    void on_create(platform::NativeWindow& window);
    void make_search_box();
    void on_dpi_changed(std::int32_t dpi, std::int64_t suggested_size);
    void apply_theme();
    void place_tooltips();
    void end_after_stop(const std::string& stop_error);
    // The project actions (main_window_actions.cc).
    void on_context_menu(std::int64_t point);
    void project_menu(const std::string& name, std::int32_t x, std::int32_t y);
    void show_couldnt_open(std::string_view what);
    void explore_folder(const std::string& folder);
    void open_terminal_in(const std::string& folder);
    void detect_editors_once();
    void open_in_editor(const std::string& folder);
    void copy_address(const std::string& address);
    void toggle_keep_running(const std::string& name);
    void on_destroy();
    void update_fonts();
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
    void arm_notice_timer();
    void dismiss_error_notice();
    void set_list_scroll(std::int32_t offset);
    void on_mouse_move(std::int32_t x, std::int32_t y);
    void on_button_down(std::int32_t x, std::int32_t y);
    void on_button_up(std::int32_t x, std::int32_t y);
    void on_key_down(std::uint32_t key);
    void activate(const HitTarget& target);
    void toggle_project(const std::string& name);
    void install_missing_runtimes(const std::string& name);
    void select_project(const std::string& name);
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
    std::unique_ptr<platform::HandoverListener> handover_;
    std::unique_ptr<platform::TrayIcon> tray_;  // none where no session bus runs
    std::string tray_tip_;
    NoticeState notice_;
    Toast toast_;
    std::unique_ptr<window::ServiceWorker> worker_;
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
    HitTarget hover_;
    HitTarget pressed_;
    ListFocus focus_;
    std::string selected_;
    std::string pending_selection_;
    bool editors_checked_ = false;                       // the code editors were looked for
    std::optional<window::EditorLaunch> chosen_editor_;  // what "Open in" starts, when one was found
    bool quitting_ = false;
    bool closing_quits_told_ = false;  // the notice that closing quits (no tray) was shown
    bool recreating_ = false;          // the window is destroyed only to be made again
    bool destroyed_ = false;
    int exit_code_ = 0;
    std::function<void()> first_paint_;
    std::function<bool(std::uintptr_t)> timer_hook_;
    std::function<void()> destroy_hook_;
    ToastLayout toast_layout_;  // where the toast was last placed, client pixels of the layout
    MainAccess access_{*this};
};

}  // namespace zephrakon::window
