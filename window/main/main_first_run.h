#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "window/firstrun/first_run_elements.h"
#include "window/firstrun/first_run_page.h"
#include "window/main/main_elements.h"
#include "window/main/main_hit_test.h"
#include "window/main/main_messages.h"
#include "window/main/main_view.h"
#include "window/shell/canvas.h"
#include "window/shell/scroll_bar.h"

// The first-run page in the main window: the window's side of its host, and the steps of the
// window's painting, pointer, keys and snapshots that hand over to it. UI thread only.
namespace zephrakon::window {

// What the page asks of the window around it.
struct FirstRunHooks {
    std::function<bool()> quitting;
    // The preferences say the first run was done.
    std::function<bool()> done;
    // The language setting's choice (0 the system's, then the languages).
    std::function<int()> language_choice;
    // Records the first run as done in the preferences; the save's failure, if any.
    std::function<std::optional<std::string>()> save_done;
    // The page is opening: the wizard and the project panel close.
    std::function<void()> opening;
    std::function<void(const std::string& text, bool error)> notice;
    std::function<void()> open_wizard;
    std::function<void()> add_existing_folder;
};

class MainFirstRun final : public FirstRunHost {
public:
    MainFirstRun(MainView& view, FirstRunHooks hooks);

    [[nodiscard]] FirstRunPage& page() { return page_; }
    [[nodiscard]] bool page_open() const { return page_.open(); }
    // The page's scroll bar over its view, as placed by the last paint.
    [[nodiscard]] const ScrollBar& scroll_bar() const { return scroll_bar_; }
    // The window's timers and a lost capture, offered to the page's scroll bar; true when it
    // took the timer.
    bool scroll_bar_timer(std::uintptr_t id);
    void cancel_scroll_bar();
    // The pointer left the window; true when the bar's look changed.
    bool leave_scroll_bar();

    // After the window was made: a forced page opens before the service answers.
    void on_window_made();
    // After each snapshot the window took over: the page takes its replies out of the window's copy.
    void on_snapshot(Snapshot& snapshot);
    // Lays the page out for a paint and paints it in both passes.
    void paint_page(Canvas& canvas);
    // Pointer and keys while the page is open (x already mirrored).
    // The connection banner's box over the open page; empty without a banner or a page.
    [[nodiscard]] Rect banner_rect() const;
    void hover(std::int32_t x, std::int32_t y);
    void press(std::int32_t x, std::int32_t y);
    void release(std::int32_t x, std::int32_t y);
    void key(std::uint32_t key, bool shift);
    void wheel(std::int32_t delta);
    // Closing, quitting: the page ends and the first run is recorded as done.
    void finish();
    // Points the element tree's inputs at the page while it is open.
    void element_inputs(MainElementInputs& in);
    // A screen reader's action on one of the page's items (hit kinds 37 to 47): a focus request
    // focuses the item and scrolls it into view, any other action activates it. False for other
    // kinds.
    bool element_action(HitKind kind, int index, bool focus);

    // FirstRunHost.
    [[nodiscard]] bool connected() const override;
    [[nodiscard]] bool has_worker() const override;
    [[nodiscard]] UiLanguage language() const override;
    [[nodiscard]] bool modal() const override { return modal_; }
    [[nodiscard]] int language_choice() const override;
    void load_runtime_list(bool refresh) override;
    void install_runtimes(std::string_view label, const std::vector<RuntimeRequest>& requests) override;
    std::uint64_t web_settings(std::string_view label) override;
    void cancel_job(std::int64_t id) override;
    std::uint64_t change_projects_folder(const std::string& folder) override;
    void choose_language(int choice) override;
    [[nodiscard]] std::optional<std::string> pick_folder(std::string_view title, const std::string& start) override;
    void show_notice(const std::string& text, bool error) override;
    [[nodiscard]] std::optional<std::string> save_first_run_done() override;
    void open_wizard() override;
    void add_existing_folder() override;
    void post_trust() override;
    [[nodiscard]] TrustOutcome trust_ca(const std::vector<std::uint8_t>& der) override;
    void repaint() override;
    void page_opening() override;
    void page_closing() override;

private:
    void paint_banner(Canvas& canvas, int pass);
    [[nodiscard]] bool on_clickable_banner(std::int32_t x, std::int32_t y) const;

    MainView& view_;
    FirstRunHooks hooks_;
    FirstRunPage page_;
    ScrollBar scroll_bar_;
    std::vector<DownloadRow> element_rows_;  // what the last element inputs point at
    FirstRunElementInputs element_page_;     // the same
    FirstRunTarget hover_;
    FirstRunTarget pressed_;
    bool banner_pressed_ = false;
    bool modal_ = false;
    bool cues_ = false;  // the page's focus ring shows (after a key)
};

}  // namespace zephrakon::window
