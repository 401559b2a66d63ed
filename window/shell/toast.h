#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/overlay_panel.h"
#include "platform/ui/text_measure.h"
#include "window/shell/canvas.h"
#include "window/shell/notice_state.h"
#include "window/shell/rect.h"

namespace zephrakon::window {

// Where a toast goes, in the owner's client pixels; all empty when there is no toast.
struct ToastLayout {
    Rect window;
    Rect text;
    Rect close;
    Rect action;  // empty without an action
};

// The small rounded notice floating over the bottom of a window: up to three lines of text, an
// optional action button and a close button. It never takes the keyboard and tells its owner
// through the owner's message: wParam 0 the pointer came in, 1 it left (or the toast hid under
// it), 2 the close button was clicked, 3 the action. UI thread only.
class Toast final : private platform::OverlayPanelHandler {
public:
    Toast() = default;
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;
    ~Toast() override;

    // Called when the owner is made; a new owner drops the old toast.
    void attach(platform::NativeWindow* owner, std::uint32_t owner_message);

    // The toast's rectangles for the owner's width, kept above `bottom`.
    [[nodiscard]] static ToastLayout measure(platform::TextMeasure& measure, const NoticeState& notice,
                                             const Font& font, std::int32_t owner_width, std::int32_t bottom,
                                             std::int32_t dpi, bool right_to_left);
    // Shows, updates or hides the toast; the owner calls it on every paint after measure.
    void show(const NoticeState& notice, const ToastLayout& layout, const Font& font, bool dark, std::int32_t dpi,
              bool right_to_left);
    void hide();
    void destroy();
    // Draws one pass (0 shapes, 1 texts) of a toast in its own pixels.
    static void draw(Canvas& canvas, const ToastLayout& layout, const NoticeState& notice, const Font& font, bool dark,
                     std::int32_t dpi, bool close_hover, int pass, bool action_hover);

    // The pointer over the toast, in its own pixels.
    void on_mouse_move(std::int32_t x, std::int32_t y);
    void on_mouse_leave();
    void on_button_up(std::int32_t x, std::int32_t y);

    [[nodiscard]] bool shown() const { return panel_ && panel_->visible(); }
    [[nodiscard]] const NoticeState& notice() const { return notice_; }
    [[nodiscard]] const ToastLayout& own_layout() const { return layout_; }
    [[nodiscard]] bool close_hover() const { return close_hover_; }
    [[nodiscard]] bool action_hover() const { return action_hover_; }
    // The toast's own picture, as a paint would make it (the screenshot tool).
    [[nodiscard]] std::optional<platform::ImageSurface> render() const;

private:
    void panel_paint(platform::DrawingSurface& surface) override { paint_into(surface); }
    void paint_into(platform::DrawingSurface& surface) const;
    void panel_mouse_move(int x, int y) override { on_mouse_move(x, y); }
    void panel_mouse_leave() override { on_mouse_leave(); }
    void panel_button_up(int x, int y) override { on_button_up(x, y); }
    void tell(std::uint64_t wparam) const;
    [[nodiscard]] std::int32_t mirrored_x(std::int32_t x) const;
    void place();

    platform::NativeWindow* owner_ = nullptr;
    std::uint32_t owner_message_ = 0;
    std::unique_ptr<platform::OverlayPanel> panel_;  // made on the first show
    NoticeState notice_;                             // the notice shown
    Rect owner_rect_;                                // the toast in the owner's client pixels
    ToastLayout layout_;                             // in the toast's own pixels
    Font font_;
    bool dark_ = false;
    std::int32_t dpi_ = 96;
    bool right_to_left_ = false;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t region_dpi_ = 0;  // the dpi the rounded outline was made for
    bool close_hover_ = false;
    bool action_hover_ = false;
    bool tracking_ = false;  // the pointer is inside
};

}  // namespace zephrakon::window
