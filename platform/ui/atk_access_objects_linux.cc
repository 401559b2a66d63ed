// The GObject types behind the drawn parts: an element object per id (AtkObject with
// AtkComponent and, as the part offers them, AtkAction, AtkSelection, AtkValue and AtkText), and
// the drawing area whose accessible lists them.
#include "platform/ui/atk_access_objects.h"

#include <array>

#include <gtk/gtk-a11y.h>

#include "platform/ui/atk_access_surface.h"
#include "platform/ui/atk_element_interfaces.h"

namespace zephrakon::platform {
namespace {

constexpr const char* DataKey = "zephrakon-access-element";
constexpr const char* SurfaceKey = "zephrakon-access-surface";

std::optional<AccessibleNode> node_of(AtkObject* object)
{
    AtkElementData* data = element_data(object);
    if (data == nullptr || data->surface == nullptr || data->announcement)
        return std::nullopt;
    return data->surface->tree().node(data->id);
}

const gchar* element_name(AtkObject* object)
{
    AtkElementData* data = element_data(object);
    if (data == nullptr)
        return nullptr;
    if (!data->announcement) {
        auto node = node_of(object);
        data->name = node ? node->name : "";
    }
    return data->name.c_str();
}

const gchar* element_description(AtkObject* object)
{
    AtkElementData* data = element_data(object);
    if (data == nullptr)
        return nullptr;
    auto node = node_of(object);
    data->description = node ? node->description : "";
    return data->description.c_str();
}

AtkRole element_role(AtkObject* object)
{
    AtkElementData* data = element_data(object);
    if (data != nullptr && data->announcement)
        return data->important ? ATK_ROLE_ALERT : ATK_ROLE_NOTIFICATION;
    auto node = node_of(object);
    return node ? atk_role_of(node->role) : ATK_ROLE_UNKNOWN;
}

// The children's objects, only those the surface can give: the bridge and GTK take every index
// below the count as a child and unref it unchecked.
std::vector<AtkObject*> child_objects(AtkObject* object)
{
    AtkElementData* data = element_data(object);
    if (data == nullptr || data->surface == nullptr || data->announcement)
        return {};
    std::vector<AtkObject*> children;
    for (const std::string& id : data->surface->tree().children(data->id)) {
        if (AtkObject* child = data->surface->object_for(id))
            children.push_back(child);
    }
    return children;
}

gint element_child_count(AtkObject* object)
{
    return static_cast<gint>(child_objects(object).size());
}

AtkObject* element_child(AtkObject* object, gint index)
{
    auto children = child_objects(object);
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return ATK_OBJECT(g_object_ref(children[static_cast<std::size_t>(index)]));
}

gint element_index(AtkObject* object)
{
    AtkElementData* data = element_data(object);
    if (data == nullptr || data->surface == nullptr)
        return -1;
    auto parent = data->announcement ? std::optional<std::string>("") : data->surface->tree().parent(data->id);
    if (!parent)
        return -1;
    const auto siblings =
        parent->empty() ? data->surface->area_children() : child_objects(data->surface->object_for(*parent));
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == object)
            return static_cast<gint>(i);
    }
    return -1;
}

void add_node_states(AtkStateSet* set, const AccessibleNode& node)
{
    const std::array<std::pair<bool, AtkStateType>, 12> flags{{
        {node.enabled, ATK_STATE_ENABLED},
        {node.enabled, ATK_STATE_SENSITIVE},
        {node.focusable, ATK_STATE_FOCUSABLE},
        {node.focused, ATK_STATE_FOCUSED},
        {node.selectable, ATK_STATE_SELECTABLE},
        {node.selected, ATK_STATE_SELECTED},
        {node.checkable, ATK_STATE_CHECKABLE},
        {node.checked, ATK_STATE_CHECKED},
        {node.checked && node.role == AccessibleRole::toggle_button, ATK_STATE_PRESSED},
        {node.expandable, ATK_STATE_EXPANDABLE},
        {node.expanded, ATK_STATE_EXPANDED},
        {node.showing, ATK_STATE_SHOWING},
    }};
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    for (const auto& [on, state] : flags) {
        if (on)
            atk_state_set_add_state(set, state);
    }
    if (node.read_only)
        atk_state_set_add_state(set, ATK_STATE_READ_ONLY);
}

AtkStateSet* element_states(AtkObject* object)
{
    AtkStateSet* set = atk_state_set_new();
    AtkElementData* data = element_data(object);
    if (data != nullptr && data->announcement && data->surface != nullptr) {
        atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
        return set;
    }
    auto node = node_of(object);
    if (!node) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    add_node_states(set, *node);
    return set;
}

AtkAttributeSet* add_attribute(AtkAttributeSet* set, const char* name, const std::string& value)
{
    auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    attribute->name = g_strdup(name);
    attribute->value = g_strdup(value.c_str());
    return g_slist_prepend(set, attribute);
}

AtkAttributeSet* element_attributes(AtkObject* object)
{
    auto node = node_of(object);
    AtkAttributeSet* set = nullptr;
    if (!node)
        return set;
    if (!node->role_text.empty())
        set = add_attribute(set, "roledescription", node->role_text);
    if (node->heading_level > 0)
        set = add_attribute(set, "level", std::to_string(node->heading_level));
    if (node->position_in_set > 0)
        set = add_attribute(set, "posinset", std::to_string(node->position_in_set));
    if (node->size_of_set > 0)
        set = add_attribute(set, "setsize", std::to_string(node->size_of_set));
    return set;
}

void element_class_init(gpointer klass, gpointer)
{
    auto* atk_class = ATK_OBJECT_CLASS(klass);
    atk_class->get_name = element_name;
    atk_class->get_description = element_description;
    atk_class->get_role = element_role;
    atk_class->get_n_children = element_child_count;
    atk_class->ref_child = element_child;
    atk_class->get_index_in_parent = element_index;
    atk_class->ref_state_set = element_states;
    atk_class->get_attributes = element_attributes;
}

// `name`, or when another copy of this layer in the process took it, the name with the first
// free "-copy<n>": the window program loads the setup library, which carries its own copy, and
// GLib refuses a type name twice.
std::string free_type_name(const char* name)
{
    std::string free = name;
    for (int copy = 2; g_type_from_name(free.c_str()) != 0; ++copy)
        free = std::string(name) + "-copy" + std::to_string(copy);
    return free;
}

// A new static type under `parent` with the parent's sizes and its own class set-up.
GType register_subtype(GType parent_type, const char* name, GClassInitFunc class_init)
{
    g_type_class_ref(parent_type);
    GTypeQuery parent{};
    g_type_query(parent_type, &parent);
    GTypeInfo info{};
    info.class_size = static_cast<guint16>(parent.class_size);
    info.class_init = class_init;
    info.instance_size = static_cast<guint16>(parent.instance_size);
    return g_type_register_static(parent_type, free_type_name(name).c_str(), &info, GTypeFlags(0));
}

GType element_type(unsigned interfaces)
{
    static std::array<GType, 16> types{};
    GType& type = types[interfaces & 15u];
    if (type != 0)
        return type;
    const std::string name = "ZephrakonAccessElement" + std::to_string(interfaces);
    type = register_subtype(ATK_TYPE_OBJECT, name.c_str(), element_class_init);
    add_element_interfaces(type, interfaces);
    return type;
}

// The drawing area's accessible: a widget accessible whose children are the drawn parts.
AtkAccessSurface* surface_of(AtkObject* object)
{
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    return widget != nullptr ? static_cast<AtkAccessSurface*>(g_object_get_data(G_OBJECT(widget), SurfaceKey))
                             : nullptr;
}

gint area_child_count(AtkObject* object)
{
    AtkAccessSurface* surface = surface_of(object);
    return surface != nullptr ? surface->area_child_count() : 0;
}

AtkObject* area_child(AtkObject* object, gint index)
{
    AtkAccessSurface* surface = surface_of(object);
    AtkObject* child = surface != nullptr ? surface->area_child(index) : nullptr;
    return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

AtkObject* area_at_point(AtkComponent* component, gint x, gint y, AtkCoordType type)
{
    AtkAccessSurface* surface = surface_of(ATK_OBJECT(component));
    if (surface == nullptr)
        return nullptr;
    auto [left, top] = surface->origin(type);
    auto id = surface->tree().at_point(x - left, y - top);
    AtkObject* found = id ? surface->object_for(*id) : nullptr;
    return found != nullptr ? ATK_OBJECT(g_object_ref(found)) : nullptr;
}

void area_component_init(gpointer iface, gpointer)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    auto* parent = static_cast<AtkComponentIface*>(
        g_type_interface_peek(g_type_class_peek(GTK_TYPE_WIDGET_ACCESSIBLE), ATK_TYPE_COMPONENT));
    if (parent != nullptr) {
        // The widget accessible's answers for everything but hit tests; the header stays ours.
        const GTypeInterface header = component->parent;
        *component = *parent;
        component->parent = header;
    }
    component->ref_accessible_at_point = area_at_point;
}

void area_accessible_class_init(gpointer klass, gpointer)
{
    ATK_OBJECT_CLASS(klass)->get_n_children = area_child_count;
    ATK_OBJECT_CLASS(klass)->ref_child = area_child;
}

GType area_accessible_type()
{
    static GType type = 0;
    if (type != 0)
        return type;
    type = register_subtype(GTK_TYPE_WIDGET_ACCESSIBLE, "ZephrakonAccessArea", area_accessible_class_init);
    const GInterfaceInfo component{area_component_init, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
    return type;
}

void area_class_init(gpointer klass, gpointer)
{
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), area_accessible_type());
    // The window's pane, as its root element is: a subclass would otherwise read "unknown".
    gtk_widget_class_set_accessible_role(GTK_WIDGET_CLASS(klass), ATK_ROLE_PANEL);
}

GType area_type()
{
    static GType type = 0;
    if (type != 0)
        return type;
    type = register_subtype(GTK_TYPE_DRAWING_AREA, "ZephrakonDrawingArea", area_class_init);
    return type;
}

// The layer's accessible: a container accessible that lists what the surface says the layer
// shows to screen readers (not the edit lines read among the drawn parts); GTK's own list while
// the window has no surface.
gint layer_child_count(AtkObject* object)
{
    if (AtkAccessSurface* surface = surface_of(object))
        return static_cast<gint>(surface->layer_children().size());
    return ATK_OBJECT_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER_ACCESSIBLE))->get_n_children(object);
}

AtkObject* layer_child(AtkObject* object, gint index)
{
    AtkAccessSurface* surface = surface_of(object);
    if (surface == nullptr)
        return ATK_OBJECT_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER_ACCESSIBLE))->ref_child(object, index);
    auto children = surface->layer_children();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        return nullptr;
    return ATK_OBJECT(g_object_ref(children[static_cast<std::size_t>(index)]));
}

void layer_accessible_class_init(gpointer klass, gpointer)
{
    ATK_OBJECT_CLASS(klass)->get_n_children = layer_child_count;
    ATK_OBJECT_CLASS(klass)->ref_child = layer_child;
}

GType layer_accessible_type()
{
    static GType type = 0;
    if (type == 0)
        type = register_subtype(GTK_TYPE_CONTAINER_ACCESSIBLE, "ZephrakonAccessLayer", layer_accessible_class_init);
    return type;
}

void layer_class_init(gpointer klass, gpointer)
{
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), layer_accessible_type());
}

GType layer_type()
{
    static GType type = 0;
    if (type == 0)
        type = register_subtype(GTK_TYPE_OVERLAY, "ZephrakonLayer", layer_class_init);
    return type;
}

}  // namespace

AtkObject* make_element_object(AtkAccessSurface* surface, const std::string& id, unsigned interfaces)
{
    auto* object = ATK_OBJECT(g_object_new(element_type(interfaces), nullptr));
    auto* data = new AtkElementData;
    data->surface = surface;
    data->id = id;
    g_object_set_data_full(G_OBJECT(object), DataKey, data,
                           [](gpointer held) { delete static_cast<AtkElementData*>(held); });
    if (!id.empty())
        atk_object_set_accessible_id(object, id.c_str());
    return object;
}

AtkElementData* element_data(AtkObject* object)
{
    return object != nullptr ? static_cast<AtkElementData*>(g_object_get_data(G_OBJECT(object), DataKey)) : nullptr;
}

GtkWidget* access_drawing_area_new()
{
    return GTK_WIDGET(g_object_new(area_type(), nullptr));
}

GtkWidget* access_layer_new()
{
    return GTK_WIDGET(g_object_new(layer_type(), nullptr));
}

void set_area_surface(GtkWidget* area, AtkAccessSurface* surface)
{
    g_object_set_data(G_OBJECT(area), SurfaceKey, surface);
    // The layer above the area answers from the same surface.
    if (GtkWidget* layer = gtk_widget_get_parent(area);
        layer != nullptr && G_TYPE_CHECK_INSTANCE_TYPE(layer, layer_type()))
        g_object_set_data(G_OBJECT(layer), SurfaceKey, surface);
}

unsigned element_interfaces(const AccessibleNode& node)
{
    unsigned interfaces = 0;
    if (node.clickable || node.checkable || node.expandable)
        interfaces |= AtkWithAction;
    if (node.selection_container)
        interfaces |= AtkWithSelection;
    if (node.range_value)
        interfaces |= AtkWithValue;
    if (node.text)
        interfaces |= AtkWithText;
    return interfaces;
}

AtkRole atk_role_of(AccessibleRole role)
{
    static constexpr std::array<AtkRole, 18> roles{
        ATK_ROLE_PANEL,         ATK_ROLE_GROUPING,     ATK_ROLE_LABEL,        ATK_ROLE_HEADING,  ATK_ROLE_PUSH_BUTTON,
        ATK_ROLE_TOGGLE_BUTTON, ATK_ROLE_LINK,         ATK_ROLE_LIST,         ATK_ROLE_LIST_BOX, ATK_ROLE_LIST_ITEM,
        ATK_ROLE_PAGE_TAB_LIST, ATK_ROLE_PAGE_TAB,     ATK_ROLE_COMBO_BOX,    ATK_ROLE_ENTRY,    ATK_ROLE_PASSWORD_TEXT,
        ATK_ROLE_CHECK_BOX,     ATK_ROLE_RADIO_BUTTON, ATK_ROLE_PROGRESS_BAR,
    };
    return roles[static_cast<std::size_t>(role)];
}

}  // namespace zephrakon::platform
