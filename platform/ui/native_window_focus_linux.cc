/*
 * Drives the pointer grab, cursor, keyboard focus, tooltips and accessible name of a window's
 * drawing area, and reads the modifier keys. The capture flag is shared with the GTK signal
 * handlers, which clear it too when a grab is broken, so whichever side ends the capture first
 * sends WM_CAPTURECHANGED. Tooltip rectangles stay in device pixels, and one search over them
 * answers both GTK's tooltip query and tooltip_at().
 */
#include <gtk/gtk.h>

#include "platform/ui/key_codes.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

// The pointer's capture and cursor, the keyboard focus and modifiers, the tooltips and the name
// screen readers are given.
namespace zephrakon::platform {

// The right and bottom edges are exclusive: x 10 with width 20 covers 10 to 29. Where rectangles
// overlap, the first in the container's order wins. The result points into the parts, so it
// mustn't be kept past a change to the tooltips or the window's end.
const WindowParts::Tooltip* tooltip_under(const WindowParts& parts, int x, int y)
{
    for (const auto& [id, tip] : parts.tooltips) {
        const PixelRect& rect = tip.rect;
        if (x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height) {
            return &tip;
        }
    }
    return nullptr;
}

void NativeWindow::set_capture()
{
    // A second call while captured adds no second GTK grab, so the single removal in
    // release_capture() balances it.
    if (!exists() || capture_) {
        return;
    }
    capture_ = true;
    gtk_grab_add(parts_->area);
}

void NativeWindow::release_capture()
{
    if (!capture_) {
        return;
    }
    // Cleared before the grab goes and the message is sent, so a handler that calls
    // release_capture() from WM_CAPTURECHANGED returns at once.
    capture_ = false;
    if (exists()) {
        gtk_grab_remove(parts_->area);
    }
    send(WM_CAPTURECHANGED, 0, 0);
}

void NativeWindow::set_cursor(CursorKind kind)
{
    // The area has a GDK window only once it is realised; a cursor set earlier is dropped, not
    // remembered.
    GdkWindow* gdk_window = exists() ? gtk_widget_get_window(parts_->area) : nullptr;
    if (gdk_window == nullptr) {
        return;
    }
    const char* name = "default";
    switch (kind) {
    case CursorKind::arrow:
        break;
    case CursorKind::hand:
        name = "pointer";
        break;
    case CursorKind::text:
        name = "text";
        break;
    case CursorKind::busy:
        name = "progress";
        break;
    case CursorKind::wait:
        name = "wait";
        break;
    }
    GdkCursor* cursor = gdk_cursor_new_from_name(gdk_window_get_display(gdk_window), name);
    gdk_window_set_cursor(gdk_window, cursor);
    // The parts hold one reference to the current cursor. The old one is let go only after the new
    // one is in place; destroy() drops the last.
    if (parts_->cursor != nullptr) {
        g_object_unref(parts_->cursor);
    }
    parts_->cursor = cursor;
}

void NativeWindow::focus()
{
    if (exists()) {
        gtk_widget_grab_focus(parts_->area);
    }
}

bool NativeWindow::has_focus() const
{
    return exists() && gtk_widget_has_focus(parts_->area);
}

void NativeWindow::set_tooltip(int id, const PixelRect& rect, std::string_view text)
{
    if (exists()) {
        parts_->tooltips[id] = {rect, std::string(text)};
        // Makes GTK ask again, so a pointer already resting there gets the new text.
        gtk_widget_trigger_tooltip_query(parts_->area);
    }
}

std::string NativeWindow::tooltip_at(int x, int y) const
{
    const WindowParts::Tooltip* tip = exists() ? tooltip_under(*parts_, x, y) : nullptr;
    return tip != nullptr ? tip->text : std::string();
}

void NativeWindow::set_access_name(std::string_view name)
{
    if (exists()) {
        atk_object_set_name(gtk_widget_get_accessible(parts_->area), std::string(name).c_str());
    }
}

std::string NativeWindow::access_name() const
{
    // ATK gives null for an unnamed object, which a std::string can't be built from.
    const char* name = exists() ? atk_object_get_name(gtk_widget_get_accessible(parts_->area)) : nullptr;
    return name != nullptr ? name : "";
}

bool NativeWindow::under_modal() const
{
    if (!exists())
        return false;
    GtkWindow* own = GTK_WINDOW(parts_->window);
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(own));
    // A grab by a widget inside this window, such as the one set_capture() adds, has this window
    // as its top level and doesn't count.
    return grab != nullptr && gtk_widget_get_toplevel(grab) != parts_->window;
}

bool modifier_held(std::uint32_t virtual_key)
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return false;
    }
    guint state = 0;
    GdkModifierType current = static_cast<GdkModifierType>(0);
    // While an event is being handled its own state is used, so the answer fits the moment of the
    // event even if the key has since been let go.
    if (gtk_get_current_event_state(&current)) {
        state = current;
    } else {
        state = gdk_keymap_get_modifier_state(gdk_keymap_get_for_display(display));
    }
    switch (virtual_key) {
    case VK_SHIFT:
        return (state & GDK_SHIFT_MASK) != 0;
    case VK_CONTROL:
        return (state & GDK_CONTROL_MASK) != 0;
    case VK_MENU:
        return (state & GDK_MOD1_MASK) != 0;
    default:
        return false;
    }
}

}  // namespace zephrakon::platform
