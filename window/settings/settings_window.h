#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/ui/native_window.h"
#include "platform/ui/pango_text_measure.h"
#include "window/access/access_platform_link.h"
#include "window/access/access_source.h"
#include "window/access/element_tree.h"
#include "window/access/window_access.h"
#include "window/settings/focus_memory.h"
#include "window/settings/settings_elements.h"
#include "window/settings/settings_host.h"
#include "window/settings/settings_page.h"
#include "window/shell/notice_state.h"
#include "window/shell/scroll_bar.h"
#include "window/shell/toast.h"

// The settings window: a column of page entries on the left and the current page, scrolled, on
// the right; the notice line at the bottom. At most one exists, owned by the main window, which
// forwards every snapshot and gets the General page's choices as its result message. The window
// never talks to the service itself: pages queue commands on the main window's worker. UI thread.
namespace zephrakon::window {

// What the window tells its owner.
struct SettingsOwner {
    platform::PostTarget target;       // the main window
    std::uint32_t closed_message = 0;  // wParam 1 when the program should quit now
    std::uint32_t result_message = 0;  // wParam a SettingsResult, lParam its value
};

class SettingsWindow final : public platform::WindowHandler, public access::AccessSource, public SettingsHost {
public:
    SettingsWindow(UiLanguage language, WindowSettings settings, ServiceWorker* worker, SettingsOwner owner,
                   std::optional<std::filesystem::path> data_folder);
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;
    ~SettingsWindow() override;

    // Makes and shows the window, at `placement` when one is given (where it was closed last),
    // else centred on `over`.
    [[nodiscard]] base::Result<void> create(const std::optional<platform::PixelRect>& placement,
                                            const std::optional<platform::PixelRect>& over);
    // Brings the window to the front.
    void show();
    // Destroys the window now, without asking the pages.
    void destroy_window();
    // Asks the pages and closes; true when the window is gone (also when there was none). With
    // `quitting` the owner is told to quit once it is gone.
    [[nodiscard]] bool close(bool quitting);
    [[nodiscard]] bool exists() const { return live_ != nullptr; }
    [[nodiscard]] platform::NativeWindow* window() const { return live_; }
    // Where the window was when it went.
    [[nodiscard]] const std::optional<platform::PixelRect>& saved_placement() const { return placement_; }

    // Every snapshot the main window takes.
    void on_service_reply(const Snapshot& snapshot);
    // The main window saved a General page choice: the record as saved, the write's error and the
    // name a damaged window.json was kept under.
    void show_save_result(const WindowSettings& saved, std::string_view error, std::string_view kept_name);
    // The theme choice changed, or the desktop's.
    void on_theme_changed();
    // The edit line with the control id took the keyboard: its item becomes the focused one.
    void focus_edit(std::int32_t control_id);
    // The main window tried to put a shared.login's .env lines on the clipboard; true when the
    // Shared sites page asked for them and has told the outcome.
    [[nodiscard]] bool env_copied(bool ok);
    // Brings the window to the front on General, scrolled to the code editor card (for a project
    // to open when no editor is usable); only the front while a question or picker is open.
    void open_editor_setting();
    // Opens a page by its number; nothing for a page the window doesn't have.
    void open_page(std::uint8_t page) override;
    [[nodiscard]] std::uint8_t current_page() const override { return current_; }
    [[nodiscard]] std::uint8_t requested_page() const override { return requested_; }

    // For tests and the screenshot tool.
    [[nodiscard]] const std::vector<SettingsItem>& focus_order() const { return focus_order_; }
    // The item the window's focus is on; none while it is on none.
    [[nodiscard]] std::optional<SettingsItem> focused_item() const
    {
        if (focus_ < 0 || focus_ >= static_cast<std::int32_t>(focus_order_.size()))
            return std::nullopt;
        return focus_order_[static_cast<std::size_t>(focus_)];
    }
    [[nodiscard]] window::Rect item_rect(const SettingsItem& item) const;
    [[nodiscard]] std::string element_id(const SettingsItem& item) const;
    [[nodiscard]] const window::NoticeState& notice() const { return notice_; }
    [[nodiscard]] const window::Toast& toast() const { return toast_; }
    [[nodiscard]] SettingsPage* page(std::uint8_t number) const;
    [[nodiscard]] bool dark() const { return dark_; }
    // The width of the navigation column: 168 below a client width of 760, else 220, plus 8.
    [[nodiscard]] std::int32_t nav_width() const;

    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t lparam) override;

    // AccessSource.
    [[nodiscard]] const access::ElementTree* element_tree() override;
    void queue_action(const std::string& id, access::ElementAction action) override;
    void set_scroll_percent(const std::string& id, double percent) override;
    [[nodiscard]] bool has_keyboard_focus() const override;

    // SettingsHost.
    [[nodiscard]] UiLanguage language() const override { return language_; }
    [[nodiscard]] bool right_to_left() const override { return right_to_left_; }
    [[nodiscard]] std::int32_t client_width() const override { return width_; }
    [[nodiscard]] std::int32_t scale(std::int32_t length) const override;
    [[nodiscard]] float scale_f(float length) const override;
    [[nodiscard]] std::int32_t dpi() const override { return dpi_; }
    [[nodiscard]] const window::UiFonts& fonts() const override { return fonts_; }
    [[nodiscard]] platform::TextMeasure& measure() override { return measure_; }
    [[nodiscard]] const window::Palette& palette() const override;
    [[nodiscard]] std::string ltr_text(std::string_view text) const override;
    [[nodiscard]] bool connected() const override { return connected_; }
    [[nodiscard]] ServiceWorker* worker() override { return worker_; }
    [[nodiscard]] platform::NativeWindow* native() override { return live_; }
    [[nodiscard]] const std::optional<std::filesystem::path>& data_folder() const override { return data_folder_; }
    void show_notice(std::string_view text, bool error) override;
    void clear_notice() override;
    void relayout() override;
    void repaint() override;
    void scroll_to(std::int32_t position) override;
    [[nodiscard]] std::int32_t scroll_position() const override { return scroll_; }
    [[nodiscard]] bool hot(const SettingsItem& item) const override { return hot_ == item; }
    [[nodiscard]] bool focus_ring_visible(const SettingsItem& item) const override;
    [[nodiscard]] bool modal_open() const override { return modal_open_; }
    void begin_modal() override;
    [[nodiscard]] bool end_modal() override;
    void close_after_save() override;
    [[nodiscard]] WindowSettings& window_settings() override { return settings_; }
    void post_result(SettingsResult what, std::int64_t value) override;
    [[nodiscard]] const Snapshot& snapshot() const override { return snapshot_; }
    // The worker is going with the main window.
    void drop_worker() { worker_ = nullptr; }

private:
    std::int64_t on_frame_message(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                  std::int64_t lparam);
    std::int64_t on_input_message(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam);
    void on_create(platform::NativeWindow& window);
    void on_destroy();
    void make_fonts_for_dpi();
    void paint(platform::NativeWindow& window);
    void paint_navigation(window::Canvas& canvas, int pass);
    void paint_page(window::Canvas& canvas, int pass);
    void on_mouse_move(std::int32_t x, std::int32_t y);
    // The tooltip over the item under the pointer, from its page; after moves and relayouts.
    void update_item_tooltip();
    void on_button_down(std::int32_t x, std::int32_t y);
    void on_button_up(std::int32_t x, std::int32_t y);
    void on_key_down(std::uint32_t key, bool repeat);
    void move_focus(std::int32_t index);
    // Tab's move: to the next item, or the one before.
    void step_focus(bool backwards);
    void switch_page_by_key(bool backwards);
    void run_item(const SettingsItem& item);
    void scroll_item_into_view(const SettingsItem& item);
    // Scrolls the least that shows the rectangle (client pixels) inside the page's margins.
    void scroll_rect_into_view(const window::Rect& rect);
    [[nodiscard]] SettingsItem hit_test(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] std::int32_t mirrored(std::int32_t x) const;
    [[nodiscard]] SettingsPage* current() const;
    void hide_notice(std::uint8_t step);
    void arm_notice_timer();
    // The element tree (settings_window_access.cc).
    void build_tree(access::ElementTree& tree);
    // The current page's cards and the items without an edit line, with whole rectangles.
    // What the page's text painter draws right of the navigation column.
    [[nodiscard]] std::vector<PageText> page_texts(SettingsPage& page);
    void refresh_access_tree();
    void run_element_actions();
    void run_target_action(const access::UiElement& element, access::ElementAction action, double value);
    void keep_focus();

    UiLanguage language_;
    bool right_to_left_;
    WindowSettings settings_;  // the General page's copy
    ServiceWorker* worker_;    // the main window's; null once it is gone
    SettingsOwner owner_;
    std::optional<std::filesystem::path> data_folder_;
    std::unique_ptr<platform::NativeWindow> window_;
    platform::NativeWindow* live_ = nullptr;            // from WM_CREATE to WM_DESTROY
    std::vector<std::unique_ptr<SettingsPage>> pages_;  // by number
    window::UiFonts fonts_;
    platform::PangoTextMeasure measure_;
    std::int32_t dpi_ = 96;
    bool dark_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::optional<platform::PixelRect> placement_;  // kept when the window goes
    Snapshot snapshot_;                             // the last one forwarded
    bool connected_ = false;
    window::NoticeState notice_;
    window::Toast toast_;
    std::uint8_t current_ = 0;
    std::uint8_t requested_ = 0;             // what open_page was last asked for
    std::vector<window::Rect> nav_rects_;    // one per page, in page order
    std::vector<SettingsItem> focus_order_;  // the navigation entries, then the page's items
    std::int32_t extent_ = 0;                // the page's content bottom plus scroll plus margin
    std::int32_t scroll_ = 0;
    window::ScrollBar scroll_bar_;
    SettingsItem hot_;
    std::string tooltip_;               // the text of the one tooltip, over tooltip_rect_
    platform::PixelRect tooltip_rect_;  // client pixels, mirrored as shown
    SettingsItem pressed_;
    std::int32_t focus_ = -1;  // into focus_order_
    bool focus_ring_ = false;
    bool modal_open_ = false;
    bool quit_while_modal_ = false;  // the program asked to quit while a picker was open
    bool quit_after_close_ = false;
    // The last close asked for was a quit: a page's held save carries it on once saved. Only read
    // after such a save, which only a close's leave question starts.
    bool quit_held_ = false;
    // Screen readers.
    access::WindowAccess access_;
    access::AccessPlatformLink access_link_{access_};
    access::ElementTree tree_;
    bool tree_stale_ = true;
    ElementRects element_rects_;                    // of the tree last built: each element's whole rectangle
    std::optional<access::ElementTree> published_;  // the tree last reported
    struct QueuedAction {
        std::string id;
        access::ElementAction action;
        double value;
    };
    std::vector<QueuedAction> actions_;
    bool actions_running_ = false;
    bool actions_deferred_ = false;
    FocusMemory focus_memory_;
};

// The pages in number order: General, Runtimes, Folders and Shared sites. A new page is added
// here, at its number's place.
[[nodiscard]] std::vector<std::unique_ptr<SettingsPage>> make_settings_pages(SettingsHost& host);

}  // namespace zephrakon::window
