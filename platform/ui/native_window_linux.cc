#include "platform/ui/native_window.h"

#include <cmath>

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <gtk/gtk.h>

#include "platform/ui/atk_access_objects.h"
#include "platform/ui/cairo_drawing.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {

struct PostBox {
    std::mutex mutex;
    NativeWindow* window = nullptr;  // null once the window is gone
};

namespace {

constexpr const char* WindowKey = "zephrakon-native-window";
constexpr const char* PlaceKey = "zephrakon-layer-place";

// Where an overlay child sits; children without a place get the overlay's own rule.
gboolean place_overlay_child(GtkOverlay*, GtkWidget* widget, GdkRectangle* allocation, gpointer)
{
    const auto* place = static_cast<const GdkRectangle*>(g_object_get_data(G_OBJECT(widget), PlaceKey));
    if (place == nullptr) {
        return FALSE;
    }
    *allocation = *place;
    return TRUE;
}

struct PostedMessage {
    std::shared_ptr<PostBox> box;
    std::uint32_t message;
    std::uint64_t wparam;
    std::int64_t lparam;
};

gboolean deliver_posted(gpointer data)
{
    auto* posted = static_cast<PostedMessage*>(data);
    NativeWindow* window = nullptr;
    {
        std::lock_guard lock(posted->box->mutex);
        window = posted->box->window;
    }
    // The box is cleared on this thread before a window goes, so the pointer is still good.
    if (window != nullptr) {
        window->send(posted->message, posted->wparam, posted->lparam);
    }
    return G_SOURCE_REMOVE;
}

void free_posted(gpointer data)
{
    delete static_cast<PostedMessage*>(data);
}

struct TimerRecord {
    NativeWindow* window;
    std::uintptr_t id;
};

gboolean timer_fired(gpointer data)
{
    const auto record = *static_cast<TimerRecord*>(data);
    record.window->send(WM_TIMER, record.id, 0);
    return G_SOURCE_CONTINUE;
}

void free_timer(gpointer data)
{
    delete static_cast<TimerRecord*>(data);
}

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

// The first tooltip whose rectangle holds the point (device pixels).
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

}  // namespace

bool PostTarget::post(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam) const
{
    if (!box_) {
        return false;
    }
    std::lock_guard lock(box_->mutex);
    if (box_->window == nullptr) {
        return false;
    }
    g_idle_add_full(G_PRIORITY_DEFAULT, deliver_posted, new PostedMessage{box_, message, wparam, lparam}, free_posted);
    return true;
}

void layer_put(WindowParts& parts, GtkWidget* widget, const GdkRectangle& rect)
{
    layer_move(widget, rect);
    gtk_overlay_add_overlay(GTK_OVERLAY(parts.overlay), widget);
}

void layer_move(GtkWidget* widget, const GdkRectangle& rect)
{
    auto* place = g_new(GdkRectangle, 1);
    *place = rect;
    g_object_set_data_full(G_OBJECT(widget), PlaceKey, place, g_free);
    gtk_widget_set_size_request(widget, rect.width, rect.height);
    gtk_widget_queue_resize(widget);
}

std::string css_colour(std::uint32_t colour)
{
    char text[8];
    g_snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
    return text;
}

// GTK's signals, turned into messages.
struct WindowSignals {
    static NativeWindow& of(gpointer data) { return *static_cast<NativeWindow*>(data); }
    static int scaled(NativeWindow& window, double logical)
    {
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
        const int x = static_cast<int>(std::floor(left * scale));
        const int y = static_cast<int>(std::floor(top * scale));
        return {x, y, static_cast<int>(std::ceil(right * scale)) - x, static_cast<int>(std::ceil(bottom * scale)) - y};
    }

    static gboolean draw(GtkWidget* widget, cairo_t* context, gpointer data)
    {
        NativeWindow& window = of(data);
        std::optional<ImageSurface>& picture = window.parts().picture;
        const PixelRect part = dirty_part(window, context);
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
        cairo_scale(context, factor, factor);
        cairo_set_source_surface(context, static_cast<cairo_surface_t*>(picture->native()), 0, 0);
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
            gtk_widget_grab_focus(widget);
            const std::uint32_t message = event->button == 1 ? WM_LBUTTONDOWN
                : event->button == 3                         ? WM_RBUTTONDOWN
                : event->button == 2                         ? WM_MBUTTONDOWN
                                                             : 0;
            if (message != 0) {
                window.send(message, flags, point);
            }
        } else if (event->type == GDK_2BUTTON_PRESS && event->button == 1) {
            window.send(WM_LBUTTONDBLCLK, flags, point);
        } else if (event->type == GDK_BUTTON_RELEASE) {
            const std::uint32_t message = event->button == 1 ? WM_LBUTTONUP
                : event->button == 3                         ? WM_RBUTTONUP
                : event->button == 2                         ? WM_MBUTTONUP
                                                             : 0;
            if (message != 0) {
                window.send(message, flags, point);
            }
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
            delta = static_cast<int>(std::lround(-event->delta_y * 120));
        }
        if (delta != 0) {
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
            const bool repeat = !window.keys_down_.insert(key).second;
            window.send(WM_KEYDOWN, key, 1 | (repeat ? (1LL << 30) : 0));
            if (!window.exists()) {
                return TRUE;
            }
            const bool shift = (event->state & GDK_SHIFT_MASK) != 0;
            if (key == VK_APPS || (key == VK_F1 + 9 && shift)) {
                window.send(WM_CONTEXTMENU, 0, -1);
                return TRUE;
            }
        }
        const std::uint32_t character = character_of(event->keyval, event->state);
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
        window.keys_down_.clear();
        window.send(WM_KILLFOCUS, 0, 0);
        return FALSE;
    }

    static gboolean grab_broken(GtkWidget*, GdkEventGrabBroken*, gpointer data)
    {
        NativeWindow& window = of(data);
        if (window.capture_) {
            window.capture_ = false;
            window.send(WM_CAPTURECHANGED, 0, 0);
        }
        return FALSE;
    }

    static void size_allocate(GtkWidget*, GdkRectangle*, gpointer data)
    {
        NativeWindow& window = of(data);
        window.send(WM_SIZE, 0,
                    static_cast<std::int64_t>((static_cast<std::uint32_t>(window.client_height()) << 16) |
                                              static_cast<std::uint32_t>(window.client_width() & 0xFFFF)));
    }

    static gboolean configure(GtkWidget*, GdkEventConfigure*, gpointer data)
    {
        of(data).send(WM_MOVE, 0, 0);
        return FALSE;
    }

    static gboolean window_state(GtkWidget*, GdkEventWindowState* event, gpointer data)
    {
        NativeWindow& window = of(data);
        const GdkWindowState state = event->new_window_state;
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
        if (dpi != window.last_dpi_) {
            // GTK scales the window with its scale factor already; a change of the text
            // resolution leaves the size, so the suggestion keeps the layout's size in 96-dpi units.
            const int scale = window.scale_factor();
            const double resolution_ratio =
                (static_cast<double>(dpi) / scale) / (static_cast<double>(window.last_dpi_) / window.last_scale_);
            const int width = static_cast<int>(std::lround(window.client_width() * resolution_ratio));
            const int height = static_cast<int>(std::lround(window.client_height() * resolution_ratio));
            window.last_dpi_ = dpi;
            window.last_scale_ = scale;
            window.send(WM_DPICHANGED, static_cast<std::uint64_t>(dpi), make_point(width, height));
            window.invalidate();
        }
    }

    static void theme_changed(GObject*, GParamSpec*, gpointer data)
    {
        NativeWindow& window = of(data);
        window.send(WM_SETTINGCHANGE, 1, 0);
        window.invalidate();
    }

    static gboolean query_tooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tooltip, gpointer data)
    {
        NativeWindow& window = of(data);
        if (keyboard) {
            return FALSE;
        }
        const int factor = window.scale_factor();
        const WindowParts::Tooltip* tip = tooltip_under(window.parts(), x * factor, y * factor);
        if (tip == nullptr) {
            return FALSE;
        }
        gtk_tooltip_set_text(tooltip, tip->text.c_str());
        const PixelRect& rect = tip->rect;
        GdkRectangle area{rect.x / factor, rect.y / factor, rect.width / factor, rect.height / factor};
        gtk_tooltip_set_tip_area(tooltip, &area);
        return TRUE;
    }
};

NativeWindow::NativeWindow(WindowHandler& handler)
    : handler_(handler)
    , parts_(std::make_unique<WindowParts>())
    , post_box_(std::make_shared<PostBox>())
{
}

core::Result<std::unique_ptr<NativeWindow>> NativeWindow::create(WindowHandler& handler, const WindowOptions& options)
{
    if (gdk_display_get_default() == nullptr)
        return core::failed("can't make the window " + options.title + ": no display");
    std::unique_ptr<NativeWindow> window(new NativeWindow(handler));
    WindowParts& parts = *window->parts_;
    parts.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(parts.window);
    g_object_set_data(G_OBJECT(parts.window), WindowKey, window.get());
    gtk_window_set_title(GTK_WINDOW(parts.window), options.title.c_str());
    if (!options.role.empty()) {
        gtk_window_set_role(GTK_WINDOW(parts.window), options.role.c_str());
    }
    parts.overlay = gtk_overlay_new();
    parts.area = access_drawing_area_new();
    parts.layer = parts.overlay;
    gtk_container_add(GTK_CONTAINER(parts.window), parts.overlay);
    gtk_container_add(GTK_CONTAINER(parts.overlay), parts.area);
    g_signal_connect(parts.overlay, "get-child-position", G_CALLBACK(place_overlay_child), nullptr);
    gtk_widget_set_can_focus(parts.area, TRUE);
    gtk_widget_set_has_tooltip(parts.area, TRUE);
    gtk_widget_add_events(parts.area,
                          GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                              GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                              GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    NativeWindow* self = window.get();
    g_signal_connect(parts.area, "draw", G_CALLBACK(WindowSignals::draw), self);
    g_signal_connect(parts.area, "button-press-event", G_CALLBACK(WindowSignals::button), self);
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
    parts.screen_handlers.push_back(
        g_signal_connect(screen, "notify::resolution", G_CALLBACK(WindowSignals::dpi_changed), self));
    parts.screen_handlers.push_back(
        g_signal_connect(parts.window, "notify::scale-factor", G_CALLBACK(WindowSignals::dpi_changed), self));
    parts.screen_handlers.push_back(g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme",
                                                     G_CALLBACK(WindowSignals::theme_changed), self));
    parts.screen_handlers.push_back(
        g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(WindowSignals::theme_changed), self));
    {
        std::lock_guard lock(window->post_box_->mutex);
        window->post_box_->window = self;
    }
    window->last_dpi_ = window->dpi();
    window->last_scale_ = window->scale_factor();
    window->set_min_size(options.min_width, options.min_height);
    gtk_window_set_default_size(GTK_WINDOW(parts.window), options.width / window->scale_factor(),
                                options.height / window->scale_factor());
    gtk_widget_show_all(parts.overlay);
    window->send(WM_CREATE, 0, 0);
    return window;
}

NativeWindow::~NativeWindow()
{
    destroy();
}

bool NativeWindow::exists() const
{
    return parts_ != nullptr && parts_->window != nullptr;
}

void NativeWindow::destroy()
{
    if (!exists()) {
        return;
    }
    {
        std::lock_guard lock(post_box_->mutex);
        post_box_->window = nullptr;
    }
    handler_.window_proc(*this, WM_DESTROY, 0, 0);
    for (const auto& [id, source] : timers_) {
        g_source_remove(source);
    }
    timers_.clear();
    WindowParts& parts = *parts_;
    GdkScreen* screen = gtk_widget_get_screen(parts.window);
    GtkSettings* settings = gtk_settings_get_for_screen(screen);
    g_signal_handler_disconnect(screen, parts.screen_handlers[0]);
    g_signal_handler_disconnect(parts.window, parts.screen_handlers[1]);
    g_signal_handler_disconnect(settings, parts.screen_handlers[2]);
    g_signal_handler_disconnect(settings, parts.screen_handlers[3]);
    g_signal_handlers_disconnect_by_data(parts.area, this);
    g_signal_handlers_disconnect_by_data(parts.window, this);
    g_object_set_data(G_OBJECT(parts.window), WindowKey, nullptr);
    if (parts.cursor != nullptr) {
        g_object_unref(parts.cursor);
    }
    gtk_widget_destroy(parts.window);
    g_object_unref(parts.window);
    parts_.reset();
}

void NativeWindow::close()
{
    if (!exists()) {
        return;
    }
    if (handler_.window_proc(*this, WM_CLOSE, 0, 0) == 0) {
        destroy();
    }
}

std::int64_t NativeWindow::send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam)
{
    if (!exists()) {
        return 0;
    }
    return handler_.window_proc(*this, message, wparam, lparam);
}

void NativeWindow::show(ShowState state)
{
    if (!exists()) {
        return;
    }
    GtkWindow* window = GTK_WINDOW(parts_->window);
    const bool was_visible = visible();
    switch (state) {
    case ShowState::hidden:
        gtk_widget_hide(parts_->window);
        show_state_ = ShowState::hidden;
        break;
    case ShowState::normal:
        gtk_window_unmaximize(window);
        gtk_window_deiconify(window);
        gtk_window_present(window);
        show_state_ = ShowState::normal;
        break;
    case ShowState::minimised:
        gtk_widget_show(parts_->window);
        gtk_window_iconify(window);
        show_state_ = ShowState::minimised;
        break;
    case ShowState::maximised:
        gtk_window_maximize(window);
        gtk_window_present(window);
        show_state_ = ShowState::maximised;
        break;
    }
    if (was_visible != visible()) {
        send(WM_SHOWWINDOW, visible() ? 1 : 0, 0);
    }
}

ShowState NativeWindow::show_state() const
{
    return show_state_;
}

bool NativeWindow::visible() const
{
    return exists() && gtk_widget_get_visible(parts_->window);
}

void NativeWindow::set_title(std::string_view title)
{
    if (exists()) {
        gtk_window_set_title(GTK_WINDOW(parts_->window), std::string(title).c_str());
    }
}

void NativeWindow::set_min_size(int width, int height)
{
    if (exists()) {
        gtk_widget_set_size_request(parts_->area, width > 0 ? width / scale_factor() : -1,
                                    height > 0 ? height / scale_factor() : -1);
    }
}

int NativeWindow::scale_factor() const
{
    return exists() ? std::max(1, gtk_widget_get_scale_factor(parts_->window)) : 1;
}

int NativeWindow::client_width() const
{
    if (!exists()) {
        return 0;
    }
    return gtk_widget_get_allocated_width(parts_->area) * scale_factor();
}

int NativeWindow::client_height() const
{
    if (!exists()) {
        return 0;
    }
    return gtk_widget_get_allocated_height(parts_->area) * scale_factor();
}

void NativeWindow::resize(int width, int height)
{
    if (exists()) {
        gtk_window_resize(GTK_WINDOW(parts_->window), std::max(1, width / scale_factor()),
                          std::max(1, height / scale_factor()));
    }
}

PixelRect NativeWindow::placement() const
{
    if (!exists()) {
        return {};
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    gtk_window_get_position(GTK_WINDOW(parts_->window), &x, &y);
    gtk_window_get_size(GTK_WINDOW(parts_->window), &width, &height);
    const int factor = scale_factor();
    return {x * factor, y * factor, width * factor, height * factor};
}

void NativeWindow::move_to(int x, int y)
{
    if (exists()) {
        gtk_window_move(GTK_WINDOW(parts_->window), x / scale_factor(), y / scale_factor());
    }
}

PixelRect NativeWindow::work_area() const
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) {
        return {};
    }
    GdkWindow* gdk_window = exists() ? gtk_widget_get_window(parts_->window) : nullptr;
    GdkMonitor* monitor = gdk_window != nullptr ? gdk_display_get_monitor_at_window(display, gdk_window)
                                                : gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    if (monitor == nullptr) {
        return {};
    }
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    const int factor = gdk_monitor_get_scale_factor(monitor);
    return {area.x * factor, area.y * factor, area.width * factor, area.height * factor};
}

std::pair<int, int> NativeWindow::client_to_screen(int x, int y) const
{
    GdkWindow* gdk_window = exists() ? gtk_widget_get_window(parts_->area) : nullptr;
    if (gdk_window == nullptr) {
        return {x, y};
    }
    int origin_x = 0;
    int origin_y = 0;
    gdk_window_get_origin(gdk_window, &origin_x, &origin_y);
    const int factor = scale_factor();
    return {origin_x * factor + x, origin_y * factor + y};
}

int NativeWindow::dpi() const
{
    GdkScreen* screen = gdk_screen_get_default();
    double resolution = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
    if (resolution <= 0) {
        resolution = 96;
    }
    return static_cast<int>(std::lround(resolution)) * scale_factor();
}

void NativeWindow::invalidate()
{
    if (exists()) {
        gtk_widget_queue_draw(parts_->area);
    }
}

void NativeWindow::invalidate_rect(const PixelRect& rect)
{
    if (!exists() || rect.width <= 0 || rect.height <= 0) {
        return;
    }
    // GTK's logical pixels, rounded outwards.
    const int scale = scale_factor();
    const int left = rect.x / scale;
    const int top = rect.y / scale;
    const int right = (rect.x + rect.width + scale - 1) / scale;
    const int bottom = (rect.y + rect.height + scale - 1) / scale;
    gtk_widget_queue_draw_area(parts_->area, left, top, right - left, bottom - top);
}

void NativeWindow::repaint_part(ImageSurface& picture, const PixelRect& part)
{
    auto* drawing = static_cast<CairoDrawing*>(&picture.drawing());
    cairo_t* context = drawing->context();
    cairo_save(context);
    cairo_rectangle(context, part.x, part.y, part.width, part.height);
    cairo_clip(context);
    // The part starts out as a new picture does, transparent.
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_restore(context);
    paint_surface_ = drawing;
    handler_.window_proc(*this, WM_PAINT, 0, 0);
    paint_surface_ = nullptr;
    cairo_restore(context);
}

std::optional<ImageSurface> NativeWindow::render()
{
    if (!exists()) {
        return std::nullopt;
    }
    std::optional<ImageSurface> buffer = ImageSurface::create(client_width(), client_height());
    if (!buffer) {
        return std::nullopt;
    }
    paint_surface_ = &buffer->drawing();
    handler_.window_proc(*this, WM_PAINT, 0, 0);
    paint_surface_ = nullptr;
    return buffer;
}

std::optional<ImageSurface> NativeWindow::capture()
{
    if (!visible()) {
        return std::nullopt;
    }
    GdkWindow* gdk_window = gtk_widget_get_window(parts_->area);
    if (gdk_window == nullptr) {
        return std::nullopt;
    }
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    gdk_display_sync(gdk_window_get_display(gdk_window));
    const int width = gtk_widget_get_allocated_width(parts_->area);
    const int height = gtk_widget_get_allocated_height(parts_->area);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_window, 0, 0, width, height);
    if (pixbuf == nullptr) {
        return std::nullopt;
    }
    std::optional<ImageSurface> picture =
        ImageSurface::create(gdk_pixbuf_get_width(pixbuf), gdk_pixbuf_get_height(pixbuf));
    if (picture) {
        cairo_t* context = cairo_create(static_cast<cairo_surface_t*>(picture->native()));
        gdk_cairo_set_source_pixbuf(context, pixbuf, 0, 0);
        cairo_paint(context);
        cairo_destroy(context);
    }
    g_object_unref(pixbuf);
    return picture;
}

void NativeWindow::set_timer(std::uintptr_t id, unsigned milliseconds)
{
    if (!exists()) {
        return;
    }
    kill_timer(id);
    timers_[id] =
        g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, timer_fired, new TimerRecord{this, id}, free_timer);
}

void NativeWindow::kill_timer(std::uintptr_t id)
{
    const auto found = timers_.find(id);
    if (found != timers_.end()) {
        g_source_remove(found->second);
        timers_.erase(found);
    }
}

void NativeWindow::set_capture()
{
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
    capture_ = false;
    if (exists()) {
        gtk_grab_remove(parts_->area);
    }
    send(WM_CAPTURECHANGED, 0, 0);
}

void NativeWindow::set_cursor(CursorKind kind)
{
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
    if (parts_->cursor != nullptr) {
        g_object_unref(parts_->cursor);
    }
    parts_->cursor = cursor;
}

void NativeWindow::set_dark_frame(bool dark)
{
    if (!exists()) {
        return;
    }
    gtk_widget_realize(parts_->window);
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(parts_->window);
    if (gdk_window != nullptr && GDK_IS_X11_WINDOW(gdk_window)) {
        gdk_x11_window_set_theme_variant(gdk_window, const_cast<char*>(dark ? "dark" : "light"));
    }
#endif
    (void)dark;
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
    const char* name = exists() ? atk_object_get_name(gtk_widget_get_accessible(parts_->area)) : nullptr;
    return name != nullptr ? name : "";
}

bool NativeWindow::under_modal() const
{
    if (!exists())
        return false;
    GtkWindow* own = GTK_WINDOW(parts_->window);
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(own));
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
