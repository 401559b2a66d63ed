// Which drawn part a screen reader hears as focused when the drawing area itself takes the
// keyboard (a window shown or made again, a dialog closed) or when a client first reads the parts.
#include "platform/ui/atk_access_surface.h"

namespace zephrakon::platform {
namespace {

// GTK tells of the area's focus from an idle of its own, after the window already drew its ring.
void on_area_state(AtkObject*, const gchar* state, gboolean on, gpointer surface)
{
    if (on && g_strcmp0(state, "focused") == 0)
        static_cast<AtkAccessSurface*>(surface)->report_focused_part(true);
}

}  // namespace

void AtkAccessSurface::follow_area_focus()
{
    area_accessible_ = area_object();
    if (area_accessible_ == nullptr)
        return;
    g_object_add_weak_pointer(G_OBJECT(area_accessible_), reinterpret_cast<gpointer*>(&area_accessible_));
    // After the bridge's own hook has sent the area's focus: the part's must come last.
    area_focus_handler_ = g_signal_connect_after(area_accessible_, "state-change", G_CALLBACK(on_area_state), this);
}

void AtkAccessSurface::stop_following_area_focus()
{
    if (arrival_report_ != 0)
        g_source_remove(arrival_report_);
    arrival_report_ = 0;
    if (area_accessible_ == nullptr)
        return;
    g_signal_handler_disconnect(area_accessible_, area_focus_handler_);
    g_object_remove_weak_pointer(G_OBJECT(area_accessible_), reinterpret_cast<gpointer*>(&area_accessible_));
    area_accessible_ = nullptr;
}

std::optional<std::string> AtkAccessSurface::focused_part(std::string_view parent)
{
    for (const std::string& id : tree_.children(parent)) {
        if (auto node = tree_.node(id); node && node->focused)
            return id;
        if (auto below = focused_part(id))
            return below;
    }
    return std::nullopt;
}

void AtkAccessSurface::report_focused_part(bool area_took_it)
{
    if (!listening_)
        return;  // nobody reads the parts: the area's own focus is all there is to hear
    const auto id = focused_part("");
    AtkObject* object = id ? object_for(*id) : nullptr;
    if (object == nullptr || (!area_took_it && *id == focused_))
        return;
    if (AtkObject* previous = existing(focused_); previous != nullptr && !focused_.empty() && focused_ != *id)
        atk_object_notify_state_change(previous, ATK_STATE_FOCUSED, FALSE);
    focused_ = *id;
    atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
}

}  // namespace zephrakon::platform
