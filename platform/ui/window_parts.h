#pragma once

#include <map>
#include <string>

#include <gtk/gtk.h>

#include "platform/ui/native_window.h"

namespace zephrakon::platform {

// A window's GTK widgets, for this layer's own files only.
struct WindowParts {
    GtkWidget* window = nullptr;   // the GtkWindow
    GtkWidget* overlay = nullptr;  // drawing area below, layer above
    GtkWidget* area = nullptr;     // the focusable drawing area
    GtkWidget* layer = nullptr;    // GtkFixed for edit lines and the toast, in logical pixels
    GdkCursor* cursor = nullptr;   // the cursor set last (owned)
    std::vector<unsigned long> screen_handlers;  // our handlers on the screen and the settings
    struct Tooltip {
        PixelRect rect;
        std::string text;
    };
    std::map<int, Tooltip> tooltips;
};

// The NativeWindow whose GtkWindow is `window`, or null.
[[nodiscard]] NativeWindow* native_window_of(GtkWidget* window);

}  // namespace zephrakon::platform
