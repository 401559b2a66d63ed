/*
 * Builds the panel from a GTK drawing area in the owner window's layer and turns that widget's
 * signals into handler calls. Callers speak device pixels while GTK works in logical ones, so
 * rectangles are divided by the owner's scale factor on the way in and pointer positions
 * multiplied by it on the way out. GTK may destroy the widget along with its window, so a flag set
 * by the destroy signal guards later calls on it.
 */
#include "platform/ui/overlay_panel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtk/gtk.h>

#include "platform/ui/image_surface.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// Leaves the outline as the current path for the caller to clip with. Angles grow clockwise
// because cairo's y axis points down: the first arc, from 180 to 270 degrees, is the top left
// corner, and cairo joins the arcs with straight edges.
void rounded_outline(cairo_t* context, double width, double height, double radius)
{
    // Capped at half of each side so that arcs can't overlap: 100 x 30 with radius 20 gives 15, a
    // shape with round ends.
    const double r = std::min({radius, width / 2, height / 2});
    const double half = std::numbers::pi / 2;
    cairo_new_path(context);
    cairo_arc(context, r, r, r, 2 * half, 3 * half);
    cairo_arc(context, width - r, r, r, 3 * half, 4 * half);
    cairo_arc(context, width - r, height - r, r, 0, half);
    cairo_arc(context, r, height - r, r, half, 2 * half);
    cairo_close_path(context);
}

class GtkOverlayPanel final : public OverlayPanel {
public:
    GtkOverlayPanel(NativeWindow& owner, OverlayPanelHandler& handler)
        : owner_(owner)
        , handler_(handler)
    {
        area_ = gtk_drawing_area_new();
        // Our own reference, beside the layer's, keeps the pointer valid after GTK destroys the
        // widget.
        g_object_ref(area_);
        gtk_widget_set_can_focus(area_, FALSE);
        gtk_widget_add_events(
            area_, GDK_POINTER_MOTION_MASK | GDK_LEAVE_NOTIFY_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
        layer_put(owner.parts(), area_, GdkRectangle{0, 0, 1, 1});
        // A show_all on the window must not reveal the panel; it appears when place() shows it.
        gtk_widget_set_no_show_all(area_, TRUE);
        // What the panel shows is in its owner's element tree: screen readers pass over the panel.
        atk_object_set_role(gtk_widget_get_accessible(area_), ATK_ROLE_REDUNDANT_OBJECT);
        g_signal_connect(area_, "draw", G_CALLBACK(on_draw), this);
        g_signal_connect(area_, "motion-notify-event", G_CALLBACK(on_motion), this);
        g_signal_connect(area_, "leave-notify-event", G_CALLBACK(on_leave), this);
        g_signal_connect(area_, "button-press-event", G_CALLBACK(on_press), this);
        g_signal_connect(area_, "button-release-event", G_CALLBACK(on_release), this);
        g_signal_connect(area_, "destroy", G_CALLBACK(on_destroy), this);
    }

    GtkOverlayPanel(const GtkOverlayPanel&) = delete;
    GtkOverlayPanel& operator=(const GtkOverlayPanel&) = delete;

    ~GtkOverlayPanel() override
    {
        if (alive_) {
            // Disconnected first, so destroying the widget doesn't call back into a half-destroyed
            // panel.
            g_signal_handlers_disconnect_by_data(area_, this);
            gtk_widget_destroy(area_);
        }
        g_object_unref(area_);
    }

    void place(const PixelRect& rect) override
    {
        if (!alive_) {
            return;
        }
        const int factor = owner_.scale_factor();
        // Kept in device pixels, undivided, for on_draw to size its buffer.
        rect_ = rect;
        // At factor 2, a 301 x 80 rectangle at (41, 20) becomes 150 x 40 at (20, 10). The minimum
        // of 1 keeps a tiny panel from getting a zero size.
        layer_move(area_,
                   GdkRectangle{rect.x / factor, rect.y / factor, std::max(1, rect.width / factor),
                                std::max(1, rect.height / factor)});
        gtk_widget_show(area_);
    }

    void hide() override
    {
        if (alive_) {
            gtk_widget_hide(area_);
        }
    }

    // Tells whether the widget itself is shown, not whether its window is on screen.
    [[nodiscard]] bool visible() const override { return alive_ && gtk_widget_get_visible(area_); }
    void set_corner_radius(double radius) override { radius_ = radius; }

    void invalidate() override
    {
        if (alive_) {
            gtk_widget_queue_draw(area_);
        }
    }

private:
    static GtkOverlayPanel& of(gpointer data) { return *static_cast<GtkOverlayPanel*>(data); }

    static gboolean on_draw(GtkWidget*, cairo_t* context, gpointer data)
    {
        GtkOverlayPanel& panel = of(data);
        std::optional<ImageSurface> buffer = ImageSurface::create(panel.rect_.width, panel.rect_.height);
        if (!buffer) {
            return TRUE;
        }
        panel.handler_.panel_paint(buffer->drawing());
        // The buffer holds device pixels but the context counts logical ones, so the context is
        // shrunk first; the outline and radius below are then in device pixels too.
        const double factor = 1.0 / panel.owner_.scale_factor();
        cairo_save(context);
        cairo_scale(context, factor, factor);
        rounded_outline(context, panel.rect_.width, panel.rect_.height, panel.radius_);
        cairo_clip(context);
        cairo_set_source_surface(context, static_cast<cairo_surface_t*>(buffer->native()), 0, 0);
        cairo_paint(context);
        cairo_restore(context);
        return TRUE;
    }

    static gboolean on_motion(GtkWidget*, GdkEventMotion* event, gpointer data)
    {
        GtkOverlayPanel& panel = of(data);
        const int factor = panel.owner_.scale_factor();
        // At factor 2, a pointer at 10.5 is reported as 21. Returning TRUE keeps the event from
        // the window below.
        panel.handler_.panel_mouse_move(static_cast<int>(event->x * factor), static_cast<int>(event->y * factor));
        return TRUE;
    }

    static gboolean on_leave(GtkWidget*, GdkEventCrossing*, gpointer data)
    {
        of(data).handler_.panel_mouse_leave();
        return TRUE;
    }

    // Swallowed so that a press on the panel isn't also a press on the window under it; the
    // handler hears of the release.
    static gboolean on_press(GtkWidget*, GdkEventButton*, gpointer) { return TRUE; }

    static gboolean on_release(GtkWidget*, GdkEventButton* event, gpointer data)
    {
        GtkOverlayPanel& panel = of(data);
        const int factor = panel.owner_.scale_factor();
        if (event->button == 1) {
            panel.handler_.panel_button_up(static_cast<int>(event->x * factor), static_cast<int>(event->y * factor));
        }
        return TRUE;
    }

    static void on_destroy(GtkWidget* widget, gpointer data)
    {
        // Drops all the panel's handlers on the widget, so no draw or pointer signal arrives after
        // this.
        g_signal_handlers_disconnect_by_data(widget, data);
        of(data).alive_ = false;
    }

    NativeWindow& owner_;
    OverlayPanelHandler& handler_;
    GtkWidget* area_ = nullptr;  // referenced until the panel goes
    bool alive_ = true;          // false once GTK destroyed it with its window
    PixelRect rect_;
    // 0 gives square corners.
    double radius_ = 0;
};

}  // namespace

std::unique_ptr<OverlayPanel> OverlayPanel::create(NativeWindow& owner, OverlayPanelHandler& handler)
{
    if (!owner.exists()) {
        return nullptr;
    }
    return std::make_unique<GtkOverlayPanel>(owner, handler);
}

}  // namespace zephrakon::platform
