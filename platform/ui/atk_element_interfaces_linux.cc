// The ATK interfaces of an element object, each answered from the window's tree when asked:
// extents and hit tests, actions (click, toggle, expand), the selection of a list's rows, a
// progress value and a part's read-only text.
#include "platform/ui/atk_element_interfaces.h"

#include <array>

#include "platform/ui/atk_access_objects.h"
#include "platform/ui/atk_access_surface.h"

namespace zephrakon::platform {
namespace {

// An element object's data with the part it stands for now. When `node` is set, `data` and its
// surface are not null, so the functions below test `node` alone before they use the surface.
struct Found {
    AtkElementData* data = nullptr;
    std::optional<AccessibleNode> node;
};

Found find(gpointer object)
{
    Found found;
    found.data = element_data(ATK_OBJECT(object));
    // Asked anew on each call, so the answers follow the tree. The node stays empty for a defunct
    // object, for a part that is gone and for an announcement, whose empty id would otherwise name
    // the area.
    if (found.data != nullptr && found.data->surface != nullptr && !found.data->announcement)
        found.node = found.data->surface->tree().node(found.data->id);
    return found;
}

// Component.
void component_extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType type)
{
    Found found = find(component);
    PixelRect rect = found.node ? found.node->rect : PixelRect{};
    int left = 0;
    int top = 0;
    // Parts' rectangles are measured from the area, so the parent's corner is subtracted: a part
    // at x 120 in a parent at x 100 gives 20. A top-level part's parent is the area itself, so its
    // offset stays 0. Without a node all four results are 0.
    if (found.node && type == ATK_XY_PARENT) {
        auto parent = found.data->surface->tree().parent(found.data->id);
        auto parent_node = parent && !parent->empty() ? found.data->surface->tree().node(*parent) : std::nullopt;
        if (parent_node) {
            left = -parent_node->rect.x;
            top = -parent_node->rect.y;
        }
    } else if (found.node) {
        std::tie(left, top) = found.data->surface->origin(type);
    }
    *x = rect.x + left;
    *y = rect.y + top;
    *width = rect.width;
    *height = rect.height;
}

AtkObject* component_at_point(AtkComponent* component, gint x, gint y, AtkCoordType type)
{
    Found found = find(component);
    // Parent coordinates are refused, because the origin below is only for screen and window ones.
    if (!found.node || type == ATK_XY_PARENT)
        return nullptr;
    auto [left, top] = found.data->surface->origin(type);
    // Takes the point back to the area's own coordinates: x 260 with the area's origin at 200
    // becomes 60. The search covers the whole window's tree, so the hit needn't lie inside this
    // component.
    auto id = found.data->surface->tree().at_point(x - left, y - top);
    AtkObject* object = id ? found.data->surface->object_for(*id) : nullptr;
    // The caller of this ATK method owns the reference it gets, while object_for gives none, so
    // one is added.
    return object != nullptr ? ATK_OBJECT(g_object_ref(object)) : nullptr;
}

gboolean component_grab_focus(AtkComponent* component)
{
    Found found = find(component);
    return found.node && found.data->surface->tree().focus(found.data->id);
}

void component_init(gpointer iface, gpointer)
{
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = component_extents;
    component->ref_accessible_at_point = component_at_point;
    component->grab_focus = component_grab_focus;
}

// Action: "click", "toggle" and "expand", in that order, as the part offers them.
std::vector<AccessibleAction> actions_of(const AccessibleNode& node)
{
    // A client's action index is a place in this list, not a fixed number per action. A part that
    // is checkable and expandable but not clickable has toggle at 0 and expand at 1.
    std::vector<AccessibleAction> actions;
    if (node.clickable)
        actions.push_back(AccessibleAction::click);
    if (node.checkable)
        actions.push_back(AccessibleAction::toggle);
    if (node.expandable)
        actions.push_back(AccessibleAction::expand);
    return actions;
}

std::optional<AccessibleAction> action_at(Found& found, gint index)
{
    // Empty for a missing part or an index out of range, so a value here also tells the callers
    // that `found.node` is set.
    if (!found.node)
        return std::nullopt;
    auto actions = actions_of(*found.node);
    if (index < 0 || static_cast<std::size_t>(index) >= actions.size())
        return std::nullopt;
    return actions[static_cast<std::size_t>(index)];
}

gint action_count(AtkAction* action)
{
    Found found = find(action);
    return found.node ? static_cast<gint>(actions_of(*found.node).size()) : 0;
}

const gchar* action_name(AtkAction* action, gint index)
{
    Found found = find(action);
    // Looked up by the enumerator's value and not by the client's index, so the order here must
    // match that of AccessibleAction.
    static constexpr std::array<const char*, 3> names{"click", "toggle", "expand"};
    auto chosen = action_at(found, index);
    return chosen ? names[static_cast<std::size_t>(*chosen)] : nullptr;
}

const gchar* action_key_binding(AtkAction* action, gint index)
{
    Found found = find(action);
    auto chosen = action_at(found, index);
    if (!chosen || *chosen != AccessibleAction::click || found.node->accelerator.empty())
        return nullptr;
    // ATK hands out a pointer the client doesn't free, and `found` dies on return, so the text is
    // kept in the element's data. The pointer holds until the next such call on the same object.
    found.data->key_binding = found.node->accelerator;
    return found.data->key_binding.c_str();
}

gboolean action_do(AtkAction* action, gint index)
{
    Found found = find(action);
    auto chosen = action_at(found, index);
    return chosen && found.data->surface->tree().act(found.data->id, *chosen);
}

void action_init(gpointer iface, gpointer)
{
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = action_count;
    action->get_name = action_name;
    action->get_localized_name = action_name;
    action->get_keybinding = action_key_binding;
    action->do_action = action_do;
}

// Selection: one selected child at most; removing and selecting all are refused.
struct Children {
    Found found;
    std::vector<std::string> ids;
};

Children children_of(gpointer object)
{
    Children children{find(object), {}};
    // Without a node the list stays empty, so the callers' range checks and loops end before they
    // touch the surface.
    if (children.found.node)
        children.ids = children.found.data->surface->tree().children(children.found.data->id);
    return children;
}

bool child_selected(Children& children, const std::string& id)
{
    // Expects an id from `children.ids`, which is filled only when the surface is there.
    auto node = children.found.data->surface->tree().node(id);
    return node && node->selected;
}

gboolean selection_add(AtkSelection* selection, gint index)
{
    Children children = children_of(selection);
    // Here the index counts all the children, while in selection_ref it counts the selected ones
    // only. With the third of three rows selected, the row is 2 here and 0 there.
    if (index < 0 || static_cast<std::size_t>(index) >= children.ids.size())
        return FALSE;
    return children.found.data->surface->tree().select(children.ids[static_cast<std::size_t>(index)]);
}

AtkObject* selection_ref(AtkSelection* selection, gint index)
{
    Children children = children_of(selection);
    gint seen = 0;
    for (const auto& id : children.ids) {
        // `seen` moves on only at a selected child, because the left side is tested first. With
        // index 0 and two unselected rows ahead it is still 0 at the third, which matches; a
        // negative index matches nothing.
        if (child_selected(children, id) && seen++ == index) {
            AtkObject* object = children.found.data->surface->object_for(id);
            // ATK's caller owns this reference too.
            return object != nullptr ? ATK_OBJECT(g_object_ref(object)) : nullptr;
        }
    }
    return nullptr;
}

gint selection_count(AtkSelection* selection)
{
    Children children = children_of(selection);
    gint count = 0;
    for (const auto& id : children.ids)
        count += child_selected(children, id) ? 1 : 0;
    return count;
}

gboolean selection_is_selected(AtkSelection* selection, gint index)
{
    Children children = children_of(selection);
    if (index < 0 || static_cast<std::size_t>(index) >= children.ids.size())
        return FALSE;
    return child_selected(children, children.ids[static_cast<std::size_t>(index)]);
}

void selection_init(gpointer iface, gpointer)
{
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->add_selection = selection_add;
    selection->ref_selection = selection_ref;
    selection->get_selection_count = selection_count;
    selection->is_child_selected = selection_is_selected;
    selection->clear_selection = [](AtkSelection*) -> gboolean { return FALSE; };
    selection->remove_selection = [](AtkSelection*, gint) -> gboolean { return FALSE; };
    selection->select_all_selection = [](AtkSelection*) -> gboolean { return FALSE; };
}

// Value: 0 to 100, read only.
double value_now(gpointer object)
{
    Found found = find(object);
    // A part without a range value, or one that is gone, reads as 0.
    return found.node && found.node->range_value ? *found.node->range_value : 0.0;
}

void value_set_double(GValue* value, double number)
{
    // g_value_init needs a zero-filled GValue, so the caller must not pass one that already holds
    // a value.
    g_value_init(value, G_TYPE_DOUBLE);
    g_value_set_double(value, number);
}

void value_init(gpointer iface, gpointer)
{
    auto* value = static_cast<AtkValueIface*>(iface);
    value->get_current_value = [](AtkValue* object, GValue* out) { value_set_double(out, value_now(object)); };
    value->get_minimum_value = [](AtkValue*, GValue* out) { value_set_double(out, 0.0); };
    value->get_maximum_value = [](AtkValue*, GValue* out) { value_set_double(out, 100.0); };
    value->get_value_and_text = [](AtkValue* object, gdouble* number, gchar** text) {
        *number = value_now(object);
        // The number has no wording of its own, and a caller may pass null when it doesn't want
        // any.
        if (text != nullptr)
            *text = nullptr;
    };
    // The caller owns the new range. Its limits must stay the same as the minimum and maximum
    // given above.
    value->get_range = [](AtkValue*) { return atk_range_new(0.0, 100.0, nullptr); };
}

// Text: the part's text, read only; a masked field has no text interface at all.
std::string text_of(gpointer object)
{
    Found found = find(object);
    return found.node && found.node->text ? *found.node->text : std::string();
}

gchar* text_range(AtkText* object, gint start, gint end)
{
    const std::string text = text_of(object);
    // ATK counts offsets in characters, not bytes, so the length is taken in UTF-8 characters too.
    const glong length = g_utf8_strlen(text.c_str(), -1);
    // A negative end means the end of the text. It is settled first because the start is checked
    // against it: in a text of 5 characters, 1 to -1 becomes 1 to 5, and a start of 9 becomes 5,
    // which gives an empty string.
    if (end < 0 || end > length)
        end = static_cast<gint>(length);
    if (start < 0 || start > end)
        start = end;
    // A newly allocated string, which the caller frees.
    return g_utf8_substring(text.c_str(), start, end);
}

void text_init(gpointer iface, gpointer)
{
    auto* text = static_cast<AtkTextIface*>(iface);
    text->get_text = text_range;
    text->get_character_count = [](AtkText* object) {
        return static_cast<gint>(g_utf8_strlen(text_of(object).c_str(), -1));
    };
    text->get_caret_offset = [](AtkText*) { return 0; };
    text->get_character_at_offset = [](AtkText* object, gint offset) -> gunichar {
        // Kept in a local because the pointer computed below points into it.
        const std::string all = text_of(object);
        // An offset equal to the length is refused as well, since only the terminator stands
        // there.
        if (offset < 0 || offset >= g_utf8_strlen(all.c_str(), -1))
            return 0;
        return g_utf8_get_char(g_utf8_offset_to_pointer(all.c_str(), offset));
    };
}

void add(GType type, GType iface, GInterfaceInitFunc init)
{
    // GObject copies this structure, so a local one is enough.
    const GInterfaceInfo info{init, nullptr, nullptr};
    g_type_add_interface_static(type, iface, &info);
}

}  // namespace

// Interfaces belong to the GType and not to a single object, so each combination of bits needs a
// type of its own. Call it once per type, before the type's class is first used. AtkWithAction
// together with AtkWithText gives component, action and text; ATK_IS_VALUE is then false for its
// objects.
void add_element_interfaces(GType type, unsigned interfaces)
{
    add(type, ATK_TYPE_COMPONENT, component_init);
    if ((interfaces & AtkWithAction) != 0)
        add(type, ATK_TYPE_ACTION, action_init);
    if ((interfaces & AtkWithSelection) != 0)
        add(type, ATK_TYPE_SELECTION, selection_init);
    if ((interfaces & AtkWithValue) != 0)
        add(type, ATK_TYPE_VALUE, value_init);
    if ((interfaces & AtkWithText) != 0)
        add(type, ATK_TYPE_TEXT, text_init);
}

}  // namespace zephrakon::platform
