/*
 * Builds a GTK window holding an overlay with a drawing area under it, and handles its life, size,
 * place, painting and screen capture. create() makes the widgets, connects the signals and opens
 * the post box before it sends WM_CREATE; destroy() takes these apart in a fixed order and ends by
 * dropping the parts, which is what exists() tests. Callers speak device pixels: sizes are divided
 * by the scale factor on their way into GTK and multiplied on their way out. Painting goes through
 * render() or repaint_part(), which lend the handler a surface for the length of one WM_PAINT.
 */
#include "platform/ui/native_window.h"

#include <cmath>

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#include <gtk/gtk.h>

#include "platform/ui/atk_access_objects.h"
#include "platform/ui/cairo_drawing.h"
#include "platform/ui/window_messages.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {

namespace {

// The GTK window carries a pointer back to its NativeWindow under this key; destroy() sets it to
// null so that no lookup finds a dead object.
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

}  // namespace

void layer_put(WindowParts& parts, GtkWidget* widget, const GdkRectangle& rect)
{
    // The place is attached before the widget joins the overlay, so the first layout already finds
    // it.
    layer_move(widget, rect);
    gtk_overlay_add_overlay(GTK_OVERLAY(parts.overlay), widget);
}

void layer_move(GtkWidget* widget, const GdkRectangle& rect)
{
    // The widget owns this heap copy: setting a new place or finalising the widget frees it, so
    // callers may pass a temporary. GTK gets the rectangle as the allocation unchanged, so it is
    // in logical pixels.
    auto* place = g_new(GdkRectangle, 1);
    *place = rect;
    g_object_set_data_full(G_OBJECT(widget), PlaceKey, place, g_free);
    gtk_widget_set_size_request(widget, rect.width, rect.height);
    // A move that keeps the size leaves the size request as it was, so the new layout has to be
    // asked for.
    gtk_widget_queue_resize(widget);
}

std::string css_colour(std::uint32_t colour)
{
    // Exactly the sign, six digits and the closing zero. The mask keeps it to six digits:
    // 0xFF336699 gives "#336699".
    char text[8];
    g_snprintf(text, sizeof text, "#%06X", colour & 0xFFFFFF);
    return text;
}

NativeWindow::NativeWindow(WindowHandler& handler)
    : handler_(handler)
    , parts_(std::make_unique<WindowParts>())
    , post_box_(std::make_shared<PostBox>())
{
}

base::Result<std::unique_ptr<NativeWindow>> NativeWindow::create(WindowHandler& handler, const WindowOptions& options)
{
    if (gdk_display_get_default() == nullptr)
        return base::failed("can't make the window " + options.title + ": no display");
    std::unique_ptr<NativeWindow> window(new NativeWindow(handler));
    WindowParts& parts = *window->parts_;
    parts.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    // Our own reference beside GTK's keeps the pointer valid until destroy() gives it up after the
    // widget has been destroyed.
    g_object_ref_sink(parts.window);
    g_object_set_data(G_OBJECT(parts.window), WindowKey, window.get());
    gtk_window_set_title(GTK_WINDOW(parts.window), options.title.c_str());
    if (!options.role.empty()) {
        gtk_window_set_role(GTK_WINDOW(parts.window), options.role.c_str());
    }
    parts.overlay = access_layer_new();
    parts.area = access_drawing_area_new();
    parts.layer = parts.overlay;
    gtk_container_add(GTK_CONTAINER(parts.window), parts.overlay);
    gtk_container_add(GTK_CONTAINER(parts.overlay), parts.area);
    g_signal_connect(parts.overlay, "get-child-position", G_CALLBACK(place_overlay_child), nullptr);
    gtk_widget_set_can_focus(parts.area, TRUE);
    // Without this GTK never emits "query-tooltip" for the area.
    gtk_widget_set_has_tooltip(parts.area, TRUE);
    gtk_widget_add_events(parts.area,
                          GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                              GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK | GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                              GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    NativeWindow* self = window.get();
    connect_window_signals(*self, parts);
    {
        // From here on posts are accepted, so the handler can already post to the window during
        // WM_CREATE.
        std::lock_guard lock(window->post_box_->mutex);
        window->post_box_->window = self;
    }
    // The starting point for the ratio worked out on a DPI change; it must be the window's real
    // values before any such change comes.
    window->last_dpi_ = window->dpi();
    window->last_scale_ = window->scale_factor();
    window->set_min_size(options.min_width, options.min_height);
    // GTK takes logical pixels: a width of 800 at scale 2 is passed as 400.
    gtk_window_set_default_size(GTK_WINDOW(parts.window), options.width / window->scale_factor(),
                                options.height / window->scale_factor());
    // Shows the overlay and what is in it but not the top-level window, which stays hidden until
    // show().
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
        // Taken under the lock, a post from another thread either got in before and is dropped on
        // delivery, or finds null and fails.
        std::lock_guard lock(post_box_->mutex);
        post_box_->window = nullptr;
    }
    // Sent while the widgets still exist, so the handler can still ask for the size, place or
    // texts.
    handler_.window_proc(*this, WM_DESTROY, 0, 0);
    // Comes after WM_DESTROY so that a timer the handler sets there is removed too.
    for (const auto& [id, source] : timers_) {
        g_source_remove(source);
    }
    timers_.clear();
    WindowParts& parts = *parts_;
    GdkScreen* screen = gtk_widget_get_screen(parts.window);
    GtkSettings* settings = gtk_settings_get_for_screen(screen);
    // Every handler of ours on the screen and the desktop settings, which outlive the window.
    g_signal_handlers_disconnect_by_data(screen, this);
    g_signal_handlers_disconnect_by_data(settings, this);
    // Disconnected before the widgets are destroyed, so signals GTK emits while taking them down
    // don't reach the handler.
    g_signal_handlers_disconnect_by_data(parts.area, this);
    g_signal_handlers_disconnect_by_data(parts.window, this);
    g_object_set_data(G_OBJECT(parts.window), WindowKey, nullptr);
    if (parts.cursor != nullptr) {
        g_object_unref(parts.cursor);
    }
    gtk_widget_destroy(parts.window);
    g_object_unref(parts.window);
    // From here exists() is false and the reference `parts` above is no longer valid.
    parts_.reset();
}

void NativeWindow::close()
{
    if (!exists()) {
        return;
    }
    // Zero from the handler lets the close go on; any other value refuses it. If the handler has
    // already called destroy(), the call below returns at once.
    if (handler_.window_proc(*this, WM_CLOSE, 0, 0) == 0) {
        destroy();
    }
}

std::int64_t NativeWindow::send(std::uint32_t message, std::uint64_t wparam, std::int64_t lparam)
{
    // Once the window is gone messages are answered with 0 and don't reach the handler, so callers
    // may send without checking first.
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
        // Both earlier states are undone, as a window may be maximised and minimised at once;
        // presenting then shows and raises it.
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
    // Only a real change of visibility is reported: hidden to minimised sends 1, maximised to
    // normal sends nothing.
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
        // The limit sits on the drawing area, so it applies to the client size without the frame.
        // A size of 0 or less becomes -1, which lifts the limit.
        gtk_widget_set_size_request(parts_->area, width > 0 ? width / scale_factor() : -1,
                                    height > 0 ? height / scale_factor() : -1);
    }
}

int NativeWindow::scale_factor() const
{
    // At least 1, since other methods divide by it, and 1 for a destroyed window.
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
        // GTK wants sizes above zero, and the division can reach it: 1 device pixel at scale 2
        // gives 0.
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
    // A window not yet realised has no monitor of its own, so the primary one stands in; a display
    // that names no primary falls back to its first.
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
    // The monitor's own factor is used, which also works when the window doesn't exist.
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
    // Only the origin comes from GTK in logical pixels; the point is in device pixels already.
    // Origin 100 at scale 2 with x 15 gives 215.
    return {origin_x * factor + x, origin_y * factor + y};
}

int NativeWindow::dpi() const
{
    GdkScreen* screen = gdk_screen_get_default();
    double resolution = screen != nullptr ? gdk_screen_get_resolution(screen) : -1;
    // GDK reports -1 when no resolution is set; 96 is then taken.
    if (resolution <= 0) {
        resolution = 96;
    }
    // The text resolution times the scale: 120 at scale 2 gives 240. The DPI change handling
    // divides the scale out again, so the two must stay in step.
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
    // At scale 2, x 3 with width 4 gives left 1 and right 4, so device pixels 2 to 7 are redrawn,
    // which cover the 3 to 6 asked for.
    const int right = (rect.x + rect.width + scale - 1) / scale;
    const int bottom = (rect.y + rect.height + scale - 1) / scale;
    gtk_widget_queue_draw_area(parts_->area, left, top, right - left, bottom - top);
}

void NativeWindow::repaint_part(ImageSurface& picture, const PixelRect& part)
{
    auto* drawing = static_cast<CairoDrawing*>(&picture.drawing());
    cairo_t* context = drawing->context();
    cairo_save(context);
    // The clip confines the handler's drawing to the part, so it can paint its whole content and
    // the rest of the picture stays.
    cairo_rectangle(context, part.x, part.y, part.width, part.height);
    cairo_clip(context);
    // The part starts out as a new picture does, transparent.
    cairo_save(context);
    // Set inside a save of its own, so the handler draws with the normal operator again while the
    // clip still holds.
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_restore(context);
    paint_surface_ = drawing;
    handler_.window_proc(*this, WM_PAINT, 0, 0);
    paint_surface_ = nullptr;
    // Takes the clip off. Cairo only ever narrows a clip, so a later part would otherwise be cut
    // down to where it meets this one.
    cairo_restore(context);
}

std::optional<ImageSurface> NativeWindow::render()
{
    if (!exists()) {
        return std::nullopt;
    }
    // The picture can fail to be made; the handler is then not called at all.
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
    // Runs the queued events so that pending paints reach the window before it is read. Handlers
    // run inside this call.
    while (gtk_events_pending()) {
        gtk_main_iteration_do(FALSE);
    }
    // Waits until the display server has carried out the drawing sent so far.
    gdk_display_sync(gdk_window_get_display(gdk_window));
    const int width = gtk_widget_get_allocated_width(parts_->area);
    const int height = gtk_widget_get_allocated_height(parts_->area);
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk_window, 0, 0, width, height);
    if (pixbuf == nullptr) {
        return std::nullopt;
    }
    // The width and height above are logical, while the pixbuf comes in device pixels, so the
    // picture takes its size from the pixbuf.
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

void NativeWindow::set_dark_frame(bool dark)
{
    if (!exists()) {
        return;
    }
    // The theme variant is set on the GDK window, which realising creates without showing
    // anything. Outside X11 the call has no further effect.
    gtk_widget_realize(parts_->window);
#ifdef GDK_WINDOWING_X11
    GdkWindow* gdk_window = gtk_widget_get_window(parts_->window);
    if (gdk_window != nullptr && GDK_IS_X11_WINDOW(gdk_window)) {
        gdk_x11_window_set_theme_variant(gdk_window, const_cast<char*>(dark ? "dark" : "light"));
    }
#endif
    (void)dark;
}

}  // namespace zephrakon::platform
