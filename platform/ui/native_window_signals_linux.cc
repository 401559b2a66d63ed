/*
 * Turns GTK's signals from the drawing area, the top-level window, the screen and the desktop
 * settings into messages passed to send(), with logical coordinates converted to device pixels.
 * connect_window_signals() hooks the handlers up, and each finds its window through the data
 * pointer. They share state with the window: the keys held, whether the pointer is inside or
 * captured, the last DPI and scale, and the kept picture that draw repaints in part. A message can
 * lead the handler to destroy the window, so button and key handling test exists() before they go
 * on.
 */
#include <cmath>

#include <gtk/gtk.h>

#include "platform/ui/key_codes.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

// GTK's signals on a window's widgets, turned into the messages its handler is written against.
namespace zephrakon::platform {

namespace {

// GDK numbers the middle button 2 and the right one 3. The state is the one just before the event,
// so a left press with Ctrl held gives MK_CONTROL alone, while the matching release includes
// MK_LBUTTON too.
std::uint64_t mouse_flags(guint state)
{
    std::uint64_t flags = 0;
    if (state & GDK_BUTTON1_MASK)
        flags |= MK_LBUTTON;
    if (state & GDK_BUTTON3_MASK)
        flags |= MK_RBUTTON;
    if (state & GDK_BUTTON2_MASK)
        flags |= MK_MBUTTON;
    if (state & GDK_SHIFT_MASK)
        flags |= MK_SHIFT;
    if (state & GDK_CONTROL_MASK)
        flags |= MK_CONTROL;
    return flags;
}

}  // namespace

// GTK's signals, turned into messages.
struct WindowSignals {
    static NativeWindow& of(gpointer data) { return *static_cast<NativeWindow*>(data); }
    static int scaled(NativeWindow& window, double logical)
    {
        // Rounds down rather than towards zero, so a captured pointer just left of the area stays
        // outside: -0.5 at scale 1 gives -1, where a plain cast would give 0.
        return static_cast<int>(std::floor(logical * window.scale_factor()));
    }

    // The part of the window GTK asks to draw, in device pixels.
    static PixelRect dirty_part(NativeWindow& window, cairo_t* context)
    {
        double left = 0;
        double top = 0;
        double right = 0;
        double bottom = 0;
        cairo_clip_extents(context, &left, &top, &right, &bottom);
        const double scale = window.scale_factor();
        // Rounded outwards so that no partly covered pixel is missed: at scale 1, 10.2 to 20.5
        // becomes x 10 and width 11.
        const int x = static_cast<int>(std::floor(left * scale));
        const int y = static_cast<int>(std::floor(top * scale));
        return {x, y, static_cast<int>(std::ceil(right * scale)) - x, static_cast<int>(std::ceil(bottom * scale)) - y};
    }

    static gboolean draw(GtkWidget* widget, cairo_t* context, gpointer data)
    {
        NativeWindow& window = of(data);
        std::optional<ImageSurface>& picture = window.parts().picture;
        const PixelRect part = dirty_part(window, context);
        // The picture is kept between draws. It is made anew when there is none yet, when the
        // client size has changed, since the old one no longer fits, or when the part covers all
        // of it anyway; otherwise only the part is drawn again.
        const bool whole = !picture || picture->width() != window.client_width() ||
            picture->height() != window.client_height() ||
            (part.x <= 0 && part.y <= 0 && part.x + part.width >= picture->width() &&
             part.y + part.height >= picture->height());
        if (whole) {
            picture = window.render();
        } else {
            window.repaint_part(*picture, part);
        }
        if (!picture) {
            return FALSE;
        }
        (void)widget;
        cairo_save(context);
        const double factor = 1.0 / window.scale_factor();
        // The picture has device pixels while GTK's context counts logical ones, so at scale 2 it
        // is drawn at half size and lands pixel for pixel.
        cairo_scale(context, factor, factor);
        cairo_set_source_surface(context, static_cast<cairo_surface_t*>(picture->native()), 0, 0);
        // Replaces what is there, transparency included, instead of blending over it.
        cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
        cairo_paint(context);
        cairo_restore(context);
        return FALSE;
    }

    static gboolean button(GtkWidget* widget, GdkEventButton* event, gpointer data)
    {
        NativeWindow& window = of(data);
        const int x = scaled(window, event->x);
        const int y = scaled(window, event->y);
        const std::int64_t point = make_point(x, y);
        const std::uint64_t flags = mouse_flags(event->state);
        if (event->type == GDK_BUTTON_PRESS) {
            // The focus moves first, so an edit line above the area gives up the keyboard before
            // the handler sees the click.
            gtk_widget_grab_focus(widget);
            const std::uint32_t message = event->button == 1 ? WM_LBUTTONDOWN
                : event->button == 3                         ? WM_RBUTTONDOWN
                : event->button == 2                         ? WM_MBUTTONDOWN
                                                             : 0;
            // Buttons other than these three send nothing.
            if (message != 0) {
                window.send(message, flags, point);
            }
        } else if (event->type == GDK_2BUTTON_PRESS && event->button == 1) {
            // GDK sends this in addition to the second press, so a double click arrives as down,
            // up, down, double click, up.
            window.send(WM_LBUTTONDBLCLK, flags, point);
        } else if (event->type == GDK_BUTTON_RELEASE) {
            const std::uint32_t message = event->button == 1 ? WM_LBUTTONUP
                : event->button == 3                         ? WM_RBUTTONUP
                : event->button == 2                         ? WM_MBUTTONUP
                                                             : 0;
            if (message != 0) {
                window.send(message, flags, point);
            }
            // The menu is asked for after the button-up message, which may have ended the window.
            // Its point is in screen coordinates, unlike those of the other mouse messages here.
            if (event->button == 3 && window.exists()) {
                const auto [screen_x, screen_y] = window.client_to_screen(x, y);
                window.send(WM_CONTEXTMENU, 0, make_point(screen_x, screen_y));
            }
        }
        return TRUE;
    }

    static gboolean motion(GtkWidget*, GdkEventMotion* event, gpointer data)
    {
        NativeWindow& window = of(data);
        // Motion is what marks the pointer as inside, so WM_MOUSELEAVE follows only after at least
        // one WM_MOUSEMOVE.
        window.pointer_inside_ = true;
        window.send(WM_MOUSEMOVE, mouse_flags(event->state),
                    make_point(scaled(window, event->x), scaled(window, event->y)));
        return TRUE;
    }

    static gboolean leave(GtkWidget*, GdkEventCrossing* event, gpointer data)
    {
        NativeWindow& window = of(data);
        // A leave into one of our own edit lines, or while the pointer is held, isn't leaving.
        if (event->detail == GDK_NOTIFY_INFERIOR || window.capture_ || !window.pointer_inside_) {
            return FALSE;
        }
        window.pointer_inside_ = false;
        window.send(WM_MOUSELEAVE, 0, 0);
        return FALSE;
    }

    static gboolean scroll(GtkWidget*, GdkEventScroll* event, gpointer data)
    {
        NativeWindow& window = of(data);
        int delta = 0;
        if (event->direction == GDK_SCROLL_UP) {
            delta = 120;
        } else if (event->direction == GDK_SCROLL_DOWN) {
            delta = -120;
        } else if (event->direction == GDK_SCROLL_SMOOTH) {
            // GDK counts downwards as positive and the message counts upwards, hence the sign: a
            // delta_y of 0.5 gives -60.
            delta = static_cast<int>(std::lround(-event->delta_y * 120));
        }
        // Sideways scrolling leaves the delta at 0 and is swallowed without a message.
        if (delta != 0) {
            // The delta goes through a signed 16-bit value to keep its sign in the packed word:
            // -120 becomes 0xFF88.
            window.send(WM_MOUSEWHEEL,
                        make_wparam(static_cast<std::uint16_t>(mouse_flags(event->state)),
                                    static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))),
                        make_point(scaled(window, event->x), scaled(window, event->y)));
        }
        return TRUE;
    }

    static gboolean key_press(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        NativeWindow& window = of(data);
        const std::uint32_t key = virtual_key_of(event->keyval);
        if (key != 0) {
            // GTK sends a held key as further presses. The insert fails for a key already in the
            // set, which marks a repeat and sets bit 30 of the message's last argument.
            const bool repeat = !window.keys_down_.insert(key).second;
            window.send(WM_KEYDOWN, key, 1 | (repeat ? (1LL << 30) : 0));
            if (!window.exists()) {
                return TRUE;
            }
            const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
            // The menu key and Shift+F10 (VK_F1 + 9) ask for the context menu. The -1 takes the
            // place of a point, as no pointer is involved, and no WM_CHAR follows.
            if (key == VK_APPS || (key == VK_F1 + 9 && shift)) {
                window.send(WM_CONTEXTMENU, 0, -1);
                return TRUE;
            }
        }
        const std::uint32_t character = character_of(event->keyval, event->state);
        // Also reached by keys without a virtual key, which then give WM_CHAR alone. The key-down
        // message above may have ended the window.
        if (character != 0 && window.exists()) {
            window.send(WM_CHAR, character, 1);
        }
        return TRUE;
    }

    static gboolean key_release(GtkWidget*, GdkEventKey* event, gpointer data)
    {
        NativeWindow& window = of(data);
        const std::uint32_t key = virtual_key_of(event->keyval);
        if (key != 0) {
            // Forgetting the key makes its next press count as a first one.
            window.keys_down_.erase(key);
            window.send(WM_KEYUP, key, 1);
        }
        return TRUE;
    }

    static gboolean focus_in(GtkWidget*, GdkEventFocus*, gpointer data)
    {
        of(data).send(WM_SETFOCUS, 0, 0);
        return FALSE;
    }

    static gboolean focus_out(GtkWidget*, GdkEventFocus*, gpointer data)
    {
        NativeWindow& window = of(data);
        // Keys let go while another widget has the keyboard send no release here; if they stayed
        // in the set, their next press would pass for a repeat.
        window.keys_down_.clear();
        window.send(WM_KILLFOCUS, 0, 0);
        return FALSE;
    }

    static gboolean grab_broken(GtkWidget*, GdkEventGrabBroken*, gpointer data)
    {
        NativeWindow& window = of(data);
        // release_capture() clears the flag before it removes its grab, so only a capture taken
        // away from outside is reported here.
        if (window.capture_) {
            window.capture_ = false;
            window.send(WM_CAPTURECHANGED, 0, 0);
        }
        return FALSE;
    }

    static void size_allocate(GtkWidget*, GdkRectangle*, gpointer data)
    {
        NativeWindow& window = of(data);
        // The height goes in the upper 16 bits and the width in the lower: 800 by 600 gives
        // 0x02580320. GTK may allocate the same size again, so equal messages can follow each
        // other.
        window.send(WM_SIZE, 0,
                    static_cast<std::int64_t>((static_cast<std::uint32_t>(window.client_height()) << 16) |
                                              static_cast<std::uint32_t>(window.client_width() & 0xFFFF)));
    }

    static gboolean configure(GtkWidget*, GdkEventConfigure*, gpointer data)
    {
        // Carries no position, so the handler has to ask placement(). GTK sends this event for
        // size changes as well as moves.
        of(data).send(WM_MOVE, 0, 0);
        return FALSE;
    }

    static gboolean window_state(GtkWidget*, GdkEventWindowState* event, gpointer data)
    {
        NativeWindow& window = of(data);
        const GdkWindowState state = event->new_window_state;
        // Records what the window manager really did, over what show() assumed. The order matters:
        // a maximised window that is minimised has both bits set and counts as minimised.
        if (state & GDK_WINDOW_STATE_WITHDRAWN) {
            window.show_state_ = ShowState::hidden;
        } else if (state & GDK_WINDOW_STATE_ICONIFIED) {
            window.show_state_ = ShowState::minimised;
        } else if (state & GDK_WINDOW_STATE_MAXIMIZED) {
            window.show_state_ = ShowState::maximised;
        } else {
            window.show_state_ = ShowState::normal;
        }
        return FALSE;
    }

    static gboolean delete_event(GtkWidget*, GdkEvent*, gpointer data)
    {
        of(data).close();
        return TRUE;  // the window goes only through destroy()
    }

    static void dpi_changed(GObject*, GParamSpec*, gpointer data)
    {
        NativeWindow& window = of(data);
        const int dpi = window.dpi();
        // Notices of the resolution and of the scale both end here, and one that leaves the
        // product unchanged is ignored.
        if (dpi != window.last_dpi_) {
            // GTK scales the window with its scale factor already; a change of the text
            // resolution leaves the size, so the suggestion keeps the layout's size in 96-dpi units.
            const int scale = window.scale_factor();
            // Compares the text resolutions with the scale divided out. From 96 to 144 at scale 1
            // the ratio is 1.5 and a width of 800 suggests 1200. From scale 1 to 2 at 96 it is 1,
            // because client_width() already counts the doubled pixels.
            const double resolution_ratio =
                (static_cast<double>(dpi) / scale) / (static_cast<double>(window.last_dpi_) / window.last_scale_);
            const int width = static_cast<int>(std::lround(window.client_width() * resolution_ratio));
            const int height = static_cast<int>(std::lround(window.client_height() * resolution_ratio));
            // Stored before the send, so a further notice arriving while the handler works is
            // measured against the new values.
            window.last_dpi_ = dpi;
            window.last_scale_ = scale;
            // The last argument packs the suggested client width and height, not a position.
            window.send(WM_DPICHANGED, static_cast<std::uint64_t>(dpi), make_point(width, height));
            window.invalidate();
        }
    }

    static void theme_changed(GObject*, GParamSpec*, gpointer data)
    {
        NativeWindow& window = of(data);
        window.send(WM_SETTINGCHANGE, 1, 0);
        // Repaints whatever the handler made of the message; it does nothing if the handler
        // destroyed the window.
        window.invalidate();
    }

    static void fonts_changed(GObject*, GParamSpec*, gpointer data)
    {
        NativeWindow& window = of(data);
        window.send(WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, 0);
        window.invalidate();
    }

    static gboolean query_tooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data)
    {
        NativeWindow& window = of(data);
        // A query made from the keyboard has no pointer position to look up.
        if (keyboard) {
            return FALSE;
        }
        const int factor = window.scale_factor();
        // GTK gives the point in logical pixels while the tooltips are kept in device pixels.
        const WindowParts::Tooltip* tip = tooltip_under(window.parts(), x * factor, y * factor);
        if (tip == nullptr) {
            return FALSE;
        }
        gtk_tooltip_set_text(tooltip, tip->text.c_str());
        const PixelRect& rect = tip->rect;
        GdkRectangle area{rect.x / factor, rect.y / factor, rect.width / factor, rect.height / factor};
        // Limits the tip to its rectangle, so GTK asks again once the pointer moves out of it.
        gtk_tooltip_set_tip_area(tooltip, &area);
        return TRUE;
    }
};

// The window is passed as plain data, and destroy() disconnects by that same pointer from the
// area, the top-level window, the screen and the settings. A signal connected on another object
// needs its own disconnect there, or it would call into a dead window.
void connect_window_signals(NativeWindow& window, WindowParts& parts)
{
    NativeWindow* self = &window;
    g_signal_connect(parts.area, "draw", G_CALLBACK(WindowSignals::draw), self);
    g_signal_connect(parts.area, "button-press-event", G_CALLBACK(WindowSignals::button), self);
    // Press and release share one function, which tells them apart by the event's type.
    g_signal_connect(parts.area, "button-release-event", G_CALLBACK(WindowSignals::button), self);
    g_signal_connect(parts.area, "motion-notify-event", G_CALLBACK(WindowSignals::motion), self);
    g_signal_connect(parts.area, "leave-notify-event", G_CALLBACK(WindowSignals::leave), self);
    g_signal_connect(parts.area, "scroll-event", G_CALLBACK(WindowSignals::scroll), self);
    g_signal_connect(parts.area, "key-press-event", G_CALLBACK(WindowSignals::key_press), self);
    g_signal_connect(parts.area, "key-release-event", G_CALLBACK(WindowSignals::key_release), self);
    g_signal_connect(parts.area, "focus-in-event", G_CALLBACK(WindowSignals::focus_in), self);
    g_signal_connect(parts.area, "focus-out-event", G_CALLBACK(WindowSignals::focus_out), self);
    g_signal_connect(parts.area, "grab-broken-event", G_CALLBACK(WindowSignals::grab_broken), self);
    g_signal_connect(parts.area, "size-allocate", G_CALLBACK(WindowSignals::size_allocate), self);
    g_signal_connect(parts.area, "query-tooltip", G_CALLBACK(WindowSignals::query_tooltip), self);
    g_signal_connect(parts.window, "configure-event", G_CALLBACK(WindowSignals::configure), self);
    g_signal_connect(parts.window, "window-state-event", G_CALLBACK(WindowSignals::window_state), self);
    g_signal_connect(parts.window, "delete-event", G_CALLBACK(WindowSignals::delete_event), self);
    GdkScreen* screen = gtk_widget_get_screen(parts.window);
    GtkSettings* settings = gtk_settings_get_for_screen(screen);
    // dpi() multiplies the screen's resolution by the window's scale, so a change of either has to
    // be watched.
    g_signal_connect(screen, "notify::resolution", G_CALLBACK(WindowSignals::dpi_changed), self);
    g_signal_connect(parts.window, "notify::scale-factor", G_CALLBACK(WindowSignals::dpi_changed), self);
    g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(WindowSignals::theme_changed),
                     self);
    g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(WindowSignals::theme_changed), self);
    for (const char* fonts : {"notify::gtk-font-name", "notify::gtk-fontconfig-timestamp"})
        g_signal_connect(settings, fonts, G_CALLBACK(WindowSignals::fonts_changed), self);
}

}  // namespace zephrakon::platform
