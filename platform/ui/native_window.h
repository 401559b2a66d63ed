#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "platform/ui/drawing_surface.h"
#include "platform/ui/image_surface.h"
#include "platform/ui/pixel_rect.h"
#include "platform/ui/post_target.h"
#include "platform/ui/window_handler.h"
#include "platform/ui/window_services.h"

namespace zephrakon::platform {

enum class ShowState : std::uint8_t { hidden, normal, minimised, maximised };

enum class CursorKind : std::uint8_t {
    arrow,
    hand,
    text,
    busy,  // the arrow with the busy mark: work goes on, the window still answers
    wait,
};

struct WindowOptions {
    std::string title;
    int width = 800;  // client size in device pixels
    int height = 600;
    int min_width = 0;
    int min_height = 0;
    std::string role;  // the window's class for the desktop ("main", "settings")
};

struct WindowParts;

// One top-level window: a GTK window whose content is a focusable drawing area, painted
// double-buffered, with a layer above it for edit lines. GTK's signals reach the handler as
// messages. UI thread only, except post_target().
class NativeWindow final : public WindowServices {
public:
    // Makes the window hidden; WM_CREATE reaches the handler before this returns. The handler
    // must outlive the window. Refused ("can't make the window <title>: no display") without a
    // display.
    [[nodiscard]] static base::Result<std::unique_ptr<NativeWindow>> create(WindowHandler& handler,
                                                                            const WindowOptions& options);
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    // Destroys the window when it still exists.
    ~NativeWindow() override;

    // False once the window has been destroyed (closed, or destroy()).
    [[nodiscard]] bool exists() const;
    // Destroys the window now: WM_DESTROY, then posts fail and timers stop.
    void destroy();
    // Asks to close as the close box does: WM_CLOSE, then destroy unless the handler refuses.
    void close();

    void show(ShowState state);
    [[nodiscard]] ShowState show_state() const;
    [[nodiscard]] bool visible() const;
    void set_title(std::string_view title);
    void set_min_size(int width, int height);
    // The client size in device pixels.
    [[nodiscard]] int client_width() const;
    [[nodiscard]] int client_height() const;
    void resize(int width, int height);
    // The frame's place on the screen (device pixels); moving keeps the size.
    [[nodiscard]] PixelRect placement() const;
    void move_to(int x, int y);
    // The usable part of the monitor the window is on.
    [[nodiscard]] PixelRect work_area() const;
    // Client point to screen point and back.
    [[nodiscard]] std::pair<int, int> client_to_screen(int x, int y) const;
    // Dots per inch of the window: 96 at 100 %.
    [[nodiscard]] int dpi() const;

    // Repaints the whole client area soon.
    void invalidate() override;
    // Repaints only that part of the client area (device pixels) soon: the handler's paint then
    // draws into the last picture with everything outside the part left as it was, and text
    // wholly outside it isn't laid out.
    void invalidate_rect(const PixelRect& rect);
    // The double buffer of the paint under way; null outside WM_PAINT.
    [[nodiscard]] DrawingSurface* paint_surface() const { return paint_surface_; }
    // Runs the handler's paint into a new picture of the client size, as a real paint would.
    [[nodiscard]] std::optional<ImageSurface> render();
    // What the screen shows of the client area now (after pending paints); empty while hidden.
    [[nodiscard]] std::optional<ImageSurface> capture();

    // Window timers: WM_TIMER with the id every `milliseconds` until killed. Setting an id again
    // restarts it.
    void set_timer(std::uintptr_t id, unsigned milliseconds) override;
    void kill_timer(std::uintptr_t id) override;
    [[nodiscard]] bool has_timer(std::uintptr_t id) const { return timers_.count(id) != 0; }

    // The pointer's messages keep coming here while it is held down outside; WM_CAPTURECHANGED
    // when capture ends.
    void set_capture() override;
    void release_capture() override;
    [[nodiscard]] bool has_capture() const override { return capture_; }

    void set_cursor(CursorKind kind);
    // The frame's dark variant, where the desktop draws frames.
    void set_dark_frame(bool dark);
    // Gives the drawing area the keyboard.
    void focus();
    [[nodiscard]] bool has_focus() const;

    // A tooltip over a rectangle of the client area (device pixels); the same id replaces it.
    void set_tooltip(int id, const PixelRect& rect, std::string_view text);
    // The tooltip text over a client point (device pixels); empty where none is.
    [[nodiscard]] std::string tooltip_at(int x, int y) const;

    // The name screen readers give the drawing area (its accessible object's name).
    void set_access_name(std::string_view name);
    [[nodiscard]] std::string access_name() const;
    // Another window of the program holds GTK's grab over this one (a modal dialog, a question,
    // a file chooser, an open menu): the pointer and the keys don't reach this window now.
    [[nodiscard]] bool under_modal() const;

    [[nodiscard]] PostTarget post_target() const { return PostTarget(post_box_); }

    // Sends a message to the handler at once, as if the system had.
    std::int64_t send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam);

    // For this layer's own widgets (edit lines, menus, dialogs): the GTK window and the layer
    // above the drawing area.
    [[nodiscard]] WindowParts& parts() const { return *parts_; }
    // The scale between GTK's logical pixels and device pixels.
    [[nodiscard]] int scale_factor() const;

private:
    NativeWindow(WindowHandler& handler);
    friend struct WindowSignals;
    // Runs the handler's paint into `picture` with only `part` (device pixels) drawn afresh.
    void repaint_part(ImageSurface& picture, const PixelRect& part);

    WindowHandler& handler_;
    std::unique_ptr<WindowParts> parts_;         // the GTK widgets; null once destroyed
    std::shared_ptr<PostBox> post_box_;          // shared with every PostTarget handed out
    std::map<std::uintptr_t, unsigned> timers_;  // timer id to GLib source id
    std::set<std::uint32_t> keys_down_;          // to tell a key's repeat from its first press
    DrawingSurface* paint_surface_ = nullptr;    // during WM_PAINT only
    bool capture_ = false;
    bool pointer_inside_ = false;  // WM_MOUSELEAVE only after the pointer came in
    ShowState show_state_ = ShowState::hidden;
    int last_dpi_ = 96;
    int last_scale_ = 1;  // with last_dpi_, what a DPI change scales the suggested size by
};

// Whether a modifier key (VK_SHIFT, VK_CONTROL, VK_MENU) is held now.
[[nodiscard]] bool modifier_held(std::uint32_t virtual_key);

}  // namespace zephrakon::platform
