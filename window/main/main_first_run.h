#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window_messages.h"
#include "window/firstrun/first_run_elements.h"
#include "window/firstrun/first_run_page.h"
#include "window/firstrun/update_bar.h"
#include "window/main/main_elements.h"
#include "window/main/main_input.h"
#include "window/shell/canvas.h"
#include "window/shell/scroll_bar.h"

// The first-run page and the update bar in the main window: the window's side of their hosts,
// and the steps of the window's painting, pointer, keys and snapshots that hand over to them.
// UI thread only.
namespace zephrakon::window {

class MainWindow;

// The window's own message that runs the certificate authority step on the next loop turn.
inline constexpr std::uint32_t FirstRunTrustMessage = platform::WM_APP + 8;

class MainFirstRun final : public FirstRunHost, public UpdateBarHost {
public:
    explicit MainFirstRun(MainWindow& window);

    [[nodiscard]] FirstRunPage& page() { return page_; }
    [[nodiscard]] UpdateBar& bar() { return bar_; }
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
    // After each snapshot the window took over.
    void on_snapshot();
    // Lays the page out for a paint and paints it in both passes.
    void paint_page(Canvas& canvas);
    // The bar's layout for this paint; true when it shows.
    bool lay_out_bar();
    void paint_bar(Canvas& canvas, int pass);
    // Pointer and keys while the page is open (x already mirrored).
    // The connection banner's box over the open page; empty without a banner or a page.
    [[nodiscard]] Rect banner_rect() const;
    void hover(std::int32_t x, std::int32_t y);
    void press(std::int32_t x, std::int32_t y);
    void release(std::int32_t x, std::int32_t y);
    void key(std::uint32_t key, bool shift);
    void wheel(std::int32_t delta);
    // The bar's button under (x already mirrored), as the window's hit kind; nothing when none.
    [[nodiscard]] HitKind bar_hit(std::int32_t x, std::int32_t y) const;
    void press_bar(HitKind kind);
    // A key while a bar button has the focus; true when the bar took it.
    bool bar_key(std::uint32_t key, bool shift);
    // Closing, quitting: the page ends and the first run is recorded as done.
    void finish();
    // Points the element tree's inputs at the page (while open) and the bar.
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
    void web_settings(std::string_view label) override;
    void cancel_job(std::int64_t id) override;
    void change_projects_folder(const std::string& folder, const std::string& label) override;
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

    // UpdateBarHost.
    [[nodiscard]] bool downloading_and_connected() const override;
    void cancel_update() override;
    void update_now() override;
    void open_notes(const std::string& address) override;
    void focus_after_bar(bool tab) override;
    void focus_before_bar() override;

private:
    [[nodiscard]] std::string today() const;
    // The bar gives way to the first-run page, the wizard, a closing window or a lost service.
    [[nodiscard]] bool bar_hidden() const;
    // The snapshot's update status, hidden or not; a newly ready version is announced.
    void take_bar_status(bool hidden);
    void paint_banner(Canvas& canvas, int pass);
    [[nodiscard]] bool on_clickable_banner(std::int32_t x, std::int32_t y) const;

    MainWindow& window_;
    FirstRunPage page_;
    UpdateBar bar_;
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
