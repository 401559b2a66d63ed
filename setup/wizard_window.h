#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/result/result.h"
#include "platform/ui/accessible_tree.h"
#include "platform/ui/native_window.h"
#include "platform/ui/text_view.h"
#include "platform/ui/ui_loop.h"
#include "setup/wizard_look.h"

// The base of the setup library's two windows, the setup wizard and the uninstall window: one
// window of fixed size (880 by 580 units at the window's DPI) with the side panel, a step rail and
// a page that a subclass builds from buttons, check boxes, labels, painted boxes, glyphs and one
// progress bar. The base knows nothing of setup or removal. Buttons and check boxes are painted
// and take the pointer and the keys themselves (Tab, Shift+Tab, Space, Enter, Escape). UI thread
// only; a worker reaches the window by posting WM_APP + n to post_target().
namespace zephrakon::setup {

// Posted by the window to itself: destroy it once the message that asked is handled.
inline constexpr std::uint32_t WizardCloseSoonMessage = 0x8000 + 0x3F00;
// Posted for a screen reader: press (or focus) the control whose id is the wparam.
inline constexpr std::uint32_t WizardAccessPressMessage = 0x8000 + 0x3F01;
inline constexpr std::uint32_t WizardAccessFocusMessage = 0x8000 + 0x3F02;

struct WizardTexts {
    std::string title;         // the window's title
    std::string tagline;       // on the side panel
    std::string version_line;  // at the panel's foot
};

// Screen readers read the painted controls as elements of the window's drawing area: "part-<n>"
// for the page's n-th label, button or check box and "progress" for its bar.
class WizardWindow : protected platform::WindowHandler, private platform::AccessibleTree {
public:
    WizardWindow(SetupLanguage language, WizardTexts texts);
    WizardWindow(const WizardWindow&) = delete;
    WizardWindow& operator=(const WizardWindow&) = delete;
    // Destroys the window when it still exists.
    ~WizardWindow() override;

    // Makes and shows the window, at `position` (screen pixels) or centred on its monitor's work
    // area; refused when the window can't be made.
    [[nodiscard]] base::Result<void> create_window(const std::optional<std::pair<int, int>>& position);
    // The loop that on_close ends by default.
    void set_loop(platform::UiLoop* loop) { loop_ = loop; }
    // Asks may_close, then destroys the window when it agrees; true when it did.
    bool request_close();
    // Shows the window again and raises it.
    void bring_to_front();

    [[nodiscard]] platform::NativeWindow* window() const { return window_.get(); }
    [[nodiscard]] bool window_exists() const { return window_ && window_->exists(); }
    // What the page shows, for tests: the client-pixel centre of the control `id`, none when the
    // page has no such control.
    [[nodiscard]] std::optional<std::pair<int, int>> control_centre(int id) const;
    [[nodiscard]] bool control_enabled(int id) const;
    // The check box `id` is ticked.
    [[nodiscard]] bool is_checked(int id) const;
    // Every text of the page: labels, buttons and check boxes, in the order they were added.
    [[nodiscard]] std::vector<std::string> page_texts() const;
    [[nodiscard]] int focused_id() const;
    void set_dark(bool dark);

protected:
    // Fills the page; called by rebuild_page after the old page was cleared.
    virtual void build_page() = 0;
    virtual void on_button(int id) = 0;
    virtual bool may_close() { return true; }
    // WM_APP + n from a worker.
    virtual void on_worker_message(std::uint32_t message, std::uint64_t value) { (void)message, (void)value; }
    // The window is gone.
    virtual void on_close();

    int add_button(int id, const UnitRect& rect, std::string text, ButtonKind kind, bool enabled);
    int add_check(int id, const UnitRect& rect, std::string text, bool checked, bool enabled);
    // A label: its index, for set_label_text.
    int add_label(const UnitRect& rect, std::string text, LabelFont font, Ink ink, bool align_end = false);
    void add_box(const UnitRect& rect, BoxLook look);
    void add_item(int x, int y, ItemType type);
    // A progress page's list of steps from `top` down, 36 units apart: those before `current` done,
    // `current` in progress and in bold, the later ones waiting and greyed.
    void add_step_list(int top, std::span<const SetupText> rows, int current);
    void add_text_view(const UnitRect& rect, const std::string& text, const std::string& name);
    void start_progress(const UnitRect& rect);
    // Clamped to 0..1; a change below a thousandth isn't drawn.
    void set_progress(double value);
    // Clears the page, then sets the rail; page builders call it first. No labels: no rail.
    void set_steps(std::vector<std::string> labels, int current);
    void set_label_text(int label, std::string text);
    void enable_control(int id, bool enabled);
    void rebuild_page();
    // Destroys the window once the current message is handled.
    void close_soon();

    // How the window is drawn now, for pages that measure their texts.
    [[nodiscard]] WizardFrame frame() const;
    [[nodiscard]] SetupLanguage language() const { return language_; }
    [[nodiscard]] std::string_view text(SetupText id) const { return setup_text(language_, id); }

    int default_id_ = 0;  // what Enter presses; takes the focus after a rebuild (0: none)
    int cancel_id_ = 0;   // what Escape presses (0: Escape asks to close)

private:
    struct Control {
        enum class Kind : std::uint8_t { button, check, label };
        Kind kind = Kind::label;
        int id = 0;
        UnitRect rect;
        std::string text;
        ButtonKind button = ButtonKind::secondary;
        LabelFont font = LabelFont::body;
        Ink ink = Ink::strong;
        bool align_end = false;
        bool enabled = true;
        bool checked = false;
        [[nodiscard]] bool takes_focus() const { return kind != Kind::label && enabled; }
    };
    struct Item {
        int x = 0;
        int y = 0;
        ItemType type = ItemType::waiting;
    };
    std::int64_t window_proc(platform::NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t lparam) override;
    void paint(platform::DrawingSurface& surface);
    void paint_controls(platform::DrawingSurface& surface, const WizardFrame& frame);
    void clear_page();
    void fit_to_dpi();
    // Puts the page's text views where their rectangles are at the window's size now.
    void place_views();
    [[nodiscard]] int control_at(std::int64_t lparam) const;
    [[nodiscard]] const Control* find(int id) const;
    void pointer(std::uint32_t message, std::int64_t lparam);
    void key(std::uint32_t key);
    void move_focus(bool forward);
    void press(int id);

    // The screen readers' side (wizard_window_access.cc).
    [[nodiscard]] std::optional<platform::AccessibleNode> node(std::string_view id) override;
    [[nodiscard]] std::vector<std::string> children(std::string_view id) override;
    [[nodiscard]] std::optional<std::string> parent(std::string_view id) override;
    [[nodiscard]] std::optional<std::string> at_point(int x, int y) override;
    [[nodiscard]] bool act(std::string_view id, platform::AccessibleAction action) override;
    [[nodiscard]] bool select(std::string_view) override { return false; }
    [[nodiscard]] bool focus(std::string_view id) override;
    [[nodiscard]] const Control* control_of(std::string_view id) const;
    [[nodiscard]] std::vector<std::string> access_ids() const;
    // Raises what changed since the last report, while a screen reader listens.
    void report_access();

    SetupLanguage language_;
    WizardTexts texts_;
    bool dark_ = false;
    std::unique_ptr<platform::NativeWindow> window_;
    platform::UiLoop* loop_ = nullptr;  // ended by on_close, when set
    std::vector<std::string> step_labels_;
    int current_step_ = 0;
    std::vector<Control> controls_;
    std::vector<std::pair<UnitRect, BoxLook>> boxes_;
    std::vector<Item> items_;
    std::vector<std::pair<std::unique_ptr<platform::TextView>, UnitRect>> views_;  // go with the page
    std::optional<UnitRect> progress_rect_;
    double progress_ = 0;
    int focused_ = 0;  // the control id with the keyboard (0: none)
    int hovered_ = 0;  // the control id under the pointer
    int pressed_ = 0;  // the control id the left button went down on
    bool closing_ = false;
    std::unique_ptr<platform::AccessibleSurface> access_;  // made with the window, dropped before it
    std::vector<std::string> reported_;                    // each element as last reported
    int reported_focus_ = 0;                               // the focused control last reported
};

}  // namespace zephrakon::setup
