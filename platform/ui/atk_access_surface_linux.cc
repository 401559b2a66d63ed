// One window's drawn parts under its drawing area's accessible, and the window's changes as
// ATK's signals (which the AT-SPI bridge carries to screen readers).
#include "platform/ui/atk_access_surface.h"

#include <vector>

#include "platform/ui/atk_access_objects.h"
#include "platform/ui/window_parts.h"

namespace zephrakon::platform {
namespace {

// How long an announcement stays in the tree for a screen reader to read it.
constexpr guint AnnouncementSeconds = 10;

// One widget on the layer; `entry` and `control` are an edit line's (null and 0 for another).
struct LayerWidget {
    GtkWidget* widget = nullptr;
    GtkWidget* entry = nullptr;
    int control = 0;
};

// Lists the layer's direct children in the container's order. A null layer or one that isn't a
// container gives an empty list, so the methods that loop over the result need no check of their
// own.
std::vector<LayerWidget> layer_widgets(GtkWidget* layer)
{
    std::vector<LayerWidget> found;
    if (layer == nullptr || !GTK_IS_CONTAINER(layer))
        return found;
    GList* children = gtk_container_get_children(GTK_CONTAINER(layer));
    for (GList* at = children; at != nullptr; at = at->next) {
        LayerWidget child{GTK_WIDGET(at->data), nullptr, 0};
        child.entry = edit_frame_entry(child.widget, &child.control);
        found.push_back(child);
    }
    // Only the list cells are freed here; the widgets still belong to the container.
    g_list_free(children);
    return found;
}

}  // namespace

std::unique_ptr<AccessibleSurface> AccessibleSurface::create(NativeWindow& window, AccessibleTree& tree)
{
    // A window that doesn't exist has no area to attach to, so the caller gets null instead of a
    // surface.
    if (!window.exists())
        return nullptr;
    return std::make_unique<AtkAccessSurface>(window.parts().area, tree);
}

AtkAccessSurface::AtkAccessSurface(GtkWidget* area, AccessibleTree& tree)
    : area_(area)
    , tree_(tree)
{
    // GObject writes null into `area_` when the widget goes, which is what the null checks in the
    // other methods rely on. It keeps the address of this member, so the surface must stay where
    // it was made and must take the pointer back in its destructor.
    g_object_add_weak_pointer(G_OBJECT(area_), reinterpret_cast<gpointer*>(&area_));
    set_area_surface(area_, this);
    follow_area_focus();
}

AtkAccessSurface::~AtkAccessSurface()
{
    // First, while the tree and the area can still give the index and the object that the removal
    // signal needs. It also cancels the timer, whose callback holds `this`.
    drop_announcement();
    stop_following_area_focus();
    // The lines outlive their places among the parts: back where the toolkit puts them.
    for (const auto& child : layer_widgets(layer())) {
        if (child.entry == nullptr)
            continue;
        // Compares the surface pointer of the object the line sits under, so this has to run
        // before the loop below, where make_defunct clears those pointers.
        AtkElementData* seated = element_data(gtk_widget_get_accessible(child.entry)->accessible_parent);
        if (seated != nullptr && seated->surface == this)
            seat_entry(child.entry, nullptr, "");
    }
    for (auto& [id, object] : objects_) {
        // A client may hold its own reference, so an object can outlive the map. Once cut off from
        // the surface it answers as a part that is gone.
        make_defunct(object);
        g_object_unref(object);
    }
    if (area_ != nullptr) {
        set_area_surface(area_, nullptr);
        g_object_remove_weak_pointer(G_OBJECT(area_), reinterpret_cast<gpointer*>(&area_));
    }
}

AtkObject* AtkAccessSurface::area_object() const
{
    return area_ != nullptr ? gtk_widget_get_accessible(area_) : nullptr;
}

// Looks up without making anything, so the change signals cost nothing for parts no client has
// reached. The empty id stands for the area's accessible, which isn't kept in the map. object_for
// hands out an edit line's accessible without storing it, so that id isn't found here either.
AtkObject* AtkAccessSurface::existing(std::string_view id) const
{
    if (id.empty())
        return area_object();
    auto found = objects_.find(id);
    return found != objects_.end() ? found->second : nullptr;
}

AtkObject* AtkAccessSurface::object_for(std::string_view id)
{
    if (AtkObject* object = existing(id))
        return object;
    auto node = tree_.node(id);
    auto parent = tree_.parent(id);
    if (!node || !parent)
        return nullptr;
    // Makes the missing ancestors first. For a row in a top-level list this asks for the list,
    // which asks for "" and gets the area's accessible; then the list is made, then the row. If an
    // ancestor can't be had, neither can the part.
    AtkObject* parent_object = object_for(*parent);
    if (parent_object == nullptr)
        return nullptr;
    // An edit line is a real widget with an accessible of its own, so that one is seated among the
    // parts and no element object is made.
    if (node->edit_control != 0)
        return placed_entry(node->edit_control, parent_object, id);
    AtkObject* object = make_element_object(this, std::string(id), element_interfaces(*node));
    atk_object_set_parent(object, parent_object);
    // The map keeps the reference that came with the new object, until prune_gone or the
    // destructor releases it.
    objects_.emplace(std::string(id), object);
    return object;
}

GtkWidget* AtkAccessSurface::layer() const
{
    return area_ != nullptr ? gtk_widget_get_parent(area_) : nullptr;
}

// Writes the parent and the id only where they differ. This runs each time a client lists the
// children, and setting the same parent again would send a needless property change.
void AtkAccessSurface::seat_entry(GtkWidget* entry, AtkObject* parent, std::string_view id)
{
    AtkObject* accessible = gtk_widget_get_accessible(entry);
    if (accessible->accessible_parent != parent)
        atk_object_set_parent(accessible, parent);
    const gchar* named = atk_object_get_accessible_id(accessible);
    if (std::string_view(named != nullptr ? named : "") != id)
        atk_object_set_accessible_id(accessible, std::string(id).c_str());
}

AtkObject* AtkAccessSurface::placed_entry(std::int32_t control_id, AtkObject* parent, std::string_view id)
{
    for (const auto& child : layer_widgets(layer())) {
        if (child.entry != nullptr && child.control == control_id) {
            seat_entry(child.entry, parent, id);
            return gtk_widget_get_accessible(child.entry);
        }
    }
    // Passed on by object_for as null, and area_children then leaves the part out.
    return nullptr;
}

void AtkAccessSurface::seat_entries()
{
    for (const auto& child : layer_widgets(layer())) {
        if (child.entry == nullptr)
            continue;
        auto place = tree_.edit_control_place(child.control);
        // A line the tree doesn't place, or whose parent can't be had, ends with a null parent and
        // an empty id, which puts it back where the toolkit has it. `*place` is read below only
        // when a parent object was found, and that implies a place.
        auto parent = place ? tree_.parent(*place) : std::nullopt;
        AtkObject* parent_object = parent ? object_for(*parent) : nullptr;
        seat_entry(child.entry, parent_object, parent_object != nullptr ? *place : "");
    }
}

std::vector<AtkObject*> AtkAccessSurface::layer_children()
{
    seat_entries();
    std::vector<AtkObject*> children;
    GtkWidget* layer_widget = layer();
    AtkObject* layer_object = layer_widget != nullptr ? gtk_widget_get_accessible(layer_widget) : nullptr;
    // The visibility test applies to edit lines alone; another widget on the layer is listed even
    // when hidden.
    for (const auto& child : layer_widgets(layer_widget)) {
        // A line that stands among the parts is read there, once; a hidden one isn't on the screen.
        if (child.entry != nullptr &&
            (!gtk_widget_get_visible(child.widget) || tree_.edit_control_place(child.control)))
            continue;
        AtkObject* object = gtk_widget_get_accessible(child.widget);
        // Its index in the layer is then counted among these children, not among all widgets.
        if (object->accessible_parent != layer_object)
            atk_object_set_parent(object, layer_object);
        children.push_back(object);
    }
    return children;
}

std::vector<AtkObject*> AtkAccessSurface::area_children()
{
    // The first question about the children is taken as the sign that a client has come in. Later
    // calls find `listening_` set and queue no further report.
    if (!listening_ && arrival_report_ == 0) {
        // Not from inside the client's own question: the report goes out once it is answered.
        arrival_report_ = g_idle_add(
            [](gpointer self) {
                auto* surface = static_cast<AtkAccessSurface*>(self);
                surface->arrival_report_ = 0;
                surface->report_focused_part(false);
                return G_SOURCE_REMOVE;
            },
            this);
    }
    listening_ = true;
    seat_entries();
    std::vector<AtkObject*> children;
    // A part whose object can't be had is skipped, so the ones after it move up one place in this
    // list.
    for (const std::string& id : tree_.children("")) {
        if (AtkObject* child = object_for(id))
            children.push_back(child);
    }
    if (announcement_ != nullptr)
        children.push_back(announcement_);
    return children;
}

int AtkAccessSurface::area_child_count()
{
    // Counted from the same list that area_child indexes, so the count and the indexes agree,
    // skipped parts and announcement included.
    return static_cast<int>(area_children().size());
}

AtkObject* AtkAccessSurface::area_child(int index)
{
    auto children = area_children();
    return index >= 0 && static_cast<std::size_t>(index) < children.size() ? children[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

std::pair<int, int> AtkAccessSurface::origin(AtkCoordType type) const
{
    if (area_ == nullptr || gtk_widget_get_window(area_) == nullptr)
        return {0, 0};
    // GTK measures in logical units, and the result is in device pixels: an origin at 100, 50 with
    // scale 2 is returned as 200, 100. An area without a GDK window yet gives 0, 0.
    const int scale = gtk_widget_get_scale_factor(area_);
    int x = 0;
    int y = 0;
    if (type == ATK_XY_SCREEN) {
        gdk_window_get_origin(gtk_widget_get_window(area_), &x, &y);
    } else {
        (void)gtk_widget_translate_coordinates(area_, gtk_widget_get_toplevel(area_), 0, 0, &x, &y);
    }
    return {x * scale, y * scale};
}

void AtkAccessSurface::focus_changed(std::string_view id)
{
    if (!id.empty() && id == focused_)
        return;  // told already, when the area took the keyboard or the client came in
    // existing("") would return the area's accessible, so without this flag the area would be told
    // it lost a focus that no part had.
    const bool part_had_it = !focused_.empty();
    if (AtkObject* previous = existing(focused_); previous != nullptr && part_had_it)
        atk_object_notify_state_change(previous, ATK_STATE_FOCUSED, FALSE);
    // Replaced only after the old id has served to find the previous part. Going from "a" to "b"
    // reports a off, then b on; going from "b" to "" reports b off, then the area on if it still
    // has the keyboard.
    focused_ = std::string(id);
    if (AtkObject* object = id.empty() ? nullptr : object_for(id))
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
    else if (id.empty() && part_had_it && area_ != nullptr && gtk_widget_has_focus(area_))
        // The part went while the window kept the keyboard (the first-run page closed): the
        // reader is told the window has it rather than left on a part that is gone.
        atk_object_notify_state_change(area_object(), ATK_STATE_FOCUSED, TRUE);
}

void AtkAccessSurface::state_changed(std::string_view id, AccessibleState state, bool on)
{
    AtkObject* object = existing(id);
    if (object == nullptr || id.empty())
        return;
    switch (state) {
    case AccessibleState::checked:
        atk_object_notify_state_change(object, ATK_STATE_CHECKED, on);
        // A toggle button shows the same fact as pressed, so both states are kept in step.
        if (atk_object_get_role(object) == ATK_ROLE_TOGGLE_BUTTON)
            atk_object_notify_state_change(object, ATK_STATE_PRESSED, on);
        break;
    case AccessibleState::selected:
        atk_object_notify_state_change(object, ATK_STATE_SELECTED, on);
        // The container is told as well, since a client may watch the list and not its rows.
        if (AtkObject* parent = atk_object_get_parent(object); parent != nullptr && ATK_IS_SELECTION(parent))
            g_signal_emit_by_name(parent, "selection-changed");
        break;
    case AccessibleState::enabled:
        // ATK has two states for what the tree calls enabled, and both change together.
        atk_object_notify_state_change(object, ATK_STATE_ENABLED, on);
        atk_object_notify_state_change(object, ATK_STATE_SENSITIVE, on);
        break;
    }
}

void AtkAccessSurface::name_changed(std::string_view id)
{
    if (AtkObject* object = id.empty() ? nullptr : existing(id))
        g_object_notify(G_OBJECT(object), "accessible-name");
}

void AtkAccessSurface::value_changed(std::string_view id)
{
    AtkObject* object = id.empty() ? nullptr : existing(id);
    if (object == nullptr)
        return;
    // An object has just the interfaces it was made with, so each notice is guarded by its own
    // test; a part with both a value and text sends both.
    if (ATK_IS_VALUE(object))
        g_object_notify(G_OBJECT(object), "accessible-value");
    if (ATK_IS_TEXT(object))
        g_signal_emit_by_name(object, "visible-data-changed");
}

void AtkAccessSurface::child_removed(std::string_view parent, std::int32_t index, std::string_view child)
{
    AtkObject* parent_object = existing(parent);
    AtkObject* child_object = existing(child);
    // Emitted before prune_gone, which drops the map's reference and could free the child while
    // the signal still needs it.
    if (parent_object != nullptr && child_object != nullptr)
        g_signal_emit_by_name(parent_object, "children-changed::remove", index, child_object);
    prune_gone();
    seat_entries();
}

void AtkAccessSurface::child_added(std::string_view parent, std::int32_t index, std::string_view child)
{
    AtkObject* parent_object = existing(parent);
    if (parent_object == nullptr)
        return;  // no client reached the parent: nobody can miss its new child
    // Makes the child's object if need be, because the signal has to carry one.
    if (AtkObject* child_object = object_for(child))
        g_signal_emit_by_name(parent_object, "children-changed::add", index, child_object);
}

void AtkAccessSurface::make_defunct(AtkObject* object)
{
    // Cleared before the signal, so a handler that asks the object something gets an empty answer
    // and doesn't reach the surface.
    if (AtkElementData* data = element_data(object))
        data->surface = nullptr;
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
}

void AtkAccessSurface::prune_gone()
{
    // The ids are gathered first because erasing inside the loop would invalidate its iterator.
    // The whole map is checked, as one removed child can take its descendants with it.
    std::vector<std::string> gone;
    for (const auto& [id, object] : objects_) {
        if (!tree_.node(id))
            gone.push_back(id);
    }
    for (const auto& id : gone) {
        auto found = objects_.find(id);
        AtkObject* object = found->second;
        // Out of the map before the defunct signal, so a lookup made from a handler no longer
        // finds it.
        objects_.erase(found);
        make_defunct(object);
        g_object_unref(object);
    }
}

void AtkAccessSurface::drop_announcement()
{
    if (announcement_timer_ != 0)
        g_source_remove(announcement_timer_);
    announcement_timer_ = 0;
    if (announcement_ == nullptr)
        return;
    AtkObject* gone = announcement_;
    // The announcement stands after the top-level parts: with three of them, at 0 to 2, its index
    // is 3.
    const auto index = static_cast<gint>(tree_.children("").size());
    // Cleared before the signal, so a client that lists the children in reply doesn't meet it
    // again. `gone` keeps the reference until the end.
    announcement_ = nullptr;
    if (AtkObject* area = area_object())
        g_signal_emit_by_name(area, "children-changed::remove", index, gone);
    make_defunct(gone);
    g_object_unref(gone);
}

void AtkAccessSurface::announce(std::string_view text, bool important)
{
    // One announcement is shown at a time, so a new one replaces the old and restarts the time.
    // Empty text just takes the old one away.
    drop_announcement();
    AtkObject* area = area_object();
    if (text.empty() || area == nullptr)
        return;
    announcement_ = make_element_object(this, "", 0);
    AtkElementData* data = element_data(announcement_);
    // The object's id is empty, which in the tree means the area itself; this flag keeps the
    // interface code from looking it up there.
    data->announcement = true;
    data->important = important;
    data->name = std::string(text);
    atk_object_set_parent(announcement_, area);
    // Sent once the parent and the text are in place, since a client may read them from inside the
    // signal.
    g_signal_emit_by_name(area, "children-changed::add", static_cast<gint>(tree_.children("").size()), announcement_);
    atk_object_notify_state_change(announcement_, ATK_STATE_SHOWING, TRUE);
    announcement_timer_ = g_timeout_add_seconds(
        AnnouncementSeconds,
        [](gpointer self) {
            auto* surface = static_cast<AtkAccessSurface*>(self);
            // The source ends by returning G_SOURCE_REMOVE, so its id is zeroed first to keep
            // drop_announcement from removing it as well.
            surface->announcement_timer_ = 0;
            surface->drop_announcement();
            return G_SOURCE_REMOVE;
        },
        this);
}

}  // namespace zephrakon::platform
