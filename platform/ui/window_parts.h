#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <gtk/gtk.h>

#include "platform/ui/image_surface.h"
#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// A window's GTK widgets, for this layer's own files only.
struct WindowParts {
    GtkWidget* window = nullptr;   // the GtkWindow
    GtkWidget* overlay = nullptr;  // drawing area below, layer above
    GtkWidget* area = nullptr;     // the focusable drawing area
    GtkWidget* layer = nullptr;    // the GtkOverlay again: widgets above the drawing go in with layer_put
    GdkCursor* cursor = nullptr;   // the cursor set last (owned)
    struct Tooltip {
        PixelRect rect;
        std::string text;
    };
    std::map<int, Tooltip> tooltips;
    // The picture last shown, kept so that a paint of a part of the window redraws only that part;
    // none before the first paint.
    std::optional<ImageSurface> picture;
};

// Where messages posted from other threads find their window.
struct PostBox {
    std::mutex mutex;
    NativeWindow* window = nullptr;  // null once the window is gone
};

// Connects the window's widgets' signals to the handlers that turn them into messages.
void connect_window_signals(NativeWindow& window, WindowParts& parts);

// The first tooltip whose rectangle holds the point (device pixels).
[[nodiscard]] const WindowParts::Tooltip* tooltip_under(const WindowParts& parts, int x, int y);

// Puts `widget` above the drawing area at `rect` (GTK's logical pixels). Each such widget is an
// overlay child of its own, so it takes the pointer only over itself and the drawing area keeps
// the rest.
void layer_put(WindowParts& parts, GtkWidget* widget, const GdkRectangle& rect);
void layer_move(GtkWidget* widget, const GdkRectangle& rect);

// An edit line's frame on the layer: the widget layer_put took, holding the line's entry.
void mark_edit_frame(GtkWidget* frame, GtkWidget* entry, int control_id);
// The entry of a frame so marked and its control id; null (and 0) for any other widget.
[[nodiscard]] GtkWidget* edit_frame_entry(GtkWidget* frame, int* control_id);

// A colour 0xRRGGBB as CSS writes it ("#RRGGBB"), for the layer's widgets' style sheets.
[[nodiscard]] std::string css_colour(std::uint32_t colour);

}  // namespace zephrakon::platform
