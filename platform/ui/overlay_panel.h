#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/drawing_surface.h"
#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// What an overlay panel asks of its owner: its paint (double-buffered, in the panel's own
// pixels) and the pointer over it.
class OverlayPanelHandler {
public:
    virtual ~OverlayPanelHandler() = default;
    virtual void panel_paint(DrawingSurface& surface) = 0;
    virtual void panel_mouse_move(int x, int y) = 0;
    virtual void panel_mouse_leave() = 0;
    virtual void panel_button_up(int x, int y) = 0;
};

// A small painted surface floating above a window's drawing (the toast): it never takes the
// keyboard, moves with its window and is cut to a rounded outline. UI thread only; the window
// object must outlive it.
class OverlayPanel {
public:
    // Null when the window is gone. The handler must outlive the panel.
    [[nodiscard]] static std::unique_ptr<OverlayPanel> create(NativeWindow& owner, OverlayPanelHandler& handler);
    virtual ~OverlayPanel() = default;

    // Shows the panel at `rect` of the window's client area (device pixels).
    virtual void place(const PixelRect& rect) = 0;
    virtual void hide() = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    // Cuts the corners to quarter circles of `radius` pixels.
    virtual void set_corner_radius(double radius) = 0;
    virtual void invalidate() = 0;
};

}  // namespace zephrakon::platform
