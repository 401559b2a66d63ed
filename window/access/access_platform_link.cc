#include "window/access/access_platform_link.h"

#include "window/access/access_element.h"

namespace zephrakon::window::access {
namespace {

platform::PixelRect pixel_rect(const window::Rect& rect)
{
    return {rect.left, rect.top, rect.width(), rect.height()};
}

std::string text_property(const AccessElement& element, AccessProperty property)
{
    auto answer = element.property(property);
    const auto* text = answer.ok() ? std::get_if<std::string>(&answer.value) : nullptr;
    return text != nullptr ? *text : std::string();
}

bool has_selectable_child(const ElementTree& tree, std::int32_t index)
{
    for (const auto& id : tree.child_ids(index)) {
        const UiElement* child = element_at(tree, tree.index_of(id));
        if (child != nullptr && child->selected.has_value())
            return true;
    }
    return false;
}

// The text a screen reader reads through a text interface: labels, edit lines and combo boxes,
// never a masked field.
std::optional<std::string> node_text(const UiElement& element, const AccessElement& provider)
{
    const bool text_role = element.role == ElementRole::text || element.role == ElementRole::edit_line ||
        element.role == ElementRole::combo_box;
    if (!text_role || element.masked)
        return std::nullopt;
    auto text = provider.text();
    return text.ok() ? std::optional<std::string>(text.value) : std::nullopt;
}

}  // namespace

platform::AccessibleRole platform_role(const UiElement& element, bool selectable_children)
{
    using platform::AccessibleRole;
    switch (element.role) {
    case ElementRole::pane:
        return AccessibleRole::panel;
    case ElementRole::group:
        return AccessibleRole::grouping;
    case ElementRole::text:
        return element.heading_level > 0 ? AccessibleRole::heading : AccessibleRole::label;
    case ElementRole::button:
        return AccessibleRole::push_button;
    case ElementRole::toggle_switch:
        return AccessibleRole::toggle_button;
    case ElementRole::hyperlink:
        return AccessibleRole::link;
    case ElementRole::list:
        return selectable_children ? AccessibleRole::list_box : AccessibleRole::list;
    case ElementRole::list_item:
        return AccessibleRole::list_item;
    case ElementRole::tab_list:
        return AccessibleRole::page_tab_list;
    case ElementRole::tab_item:
        return AccessibleRole::page_tab;
    case ElementRole::combo_box:
        return AccessibleRole::combo_box;
    case ElementRole::edit_line:
        return element.masked ? AccessibleRole::password_text : AccessibleRole::entry;
    case ElementRole::check_box:
        return AccessibleRole::check_box;
    case ElementRole::radio_button:
        return AccessibleRole::radio_button;
    case ElementRole::progress_bar:
        return AccessibleRole::progress_bar;
    }
    return AccessibleRole::panel;
}

const ElementTree* AccessPlatformLink::tree() const
{
    const auto& bridge = access_.bridge();
    return bridge && bridge->usable() ? bridge->source->element_tree() : nullptr;
}

std::optional<platform::AccessibleNode> AccessPlatformLink::node(std::string_view id)
{
    const ElementTree* current = tree();
    const std::int32_t index = current != nullptr && !id.empty() ? current->index_of(id) : -1;
    const UiElement* element = current != nullptr ? element_at(*current, index) : nullptr;
    if (element == nullptr)
        return std::nullopt;
    const AccessElement provider(access_.bridge(), std::string(id));
    auto states = provider.states();
    if (!states.ok())
        return std::nullopt;
    platform::AccessibleNode node;
    const bool selectable_children = has_selectable_child(*current, index);
    node.role = platform_role(*element, selectable_children);
    node.name = text_property(provider, AccessProperty::name);
    node.description = text_property(provider, AccessProperty::help_text);
    node.role_text = element->role_text;
    node.accelerator = text_property(provider, AccessProperty::accelerator_key);
    auto rect = provider.bounding_rectangle();
    node.rect = pixel_rect(rect.ok() ? rect.value : window::Rect{});
    node.enabled = states.value.enabled;
    node.focusable = states.value.focusable;
    node.focused = states.value.focused;
    node.selectable = states.value.selectable;
    node.selected = states.value.selected;
    node.checkable = states.value.checkable;
    node.checked = states.value.checked;
    node.expandable = states.value.expandable;
    node.expanded = states.value.expanded;
    node.showing = !states.value.offscreen;
    node.clickable = element->invokable;
    node.text = node_text(*element, provider);
    node.read_only = node.text.has_value() && element->role != ElementRole::text;
    if (element->range_value)
        node.range_value = provider.range_value().value;
    node.selection_container = selectable_children;
    node.position_in_set = element->position_in_set;
    node.size_of_set = element->size_of_set;
    node.heading_level = element->heading_level;
    node.edit_control = element->edit_control;
    return node;
}

std::vector<std::string> AccessPlatformLink::children(std::string_view id)
{
    if (id.empty())
        (void)access_.root();  // a client walked in: from now on changes raise events
    const ElementTree* current = tree();
    if (current == nullptr)
        return {};
    const std::int32_t index = id.empty() ? -1 : current->index_of(id);
    if (!id.empty() && index < 0)
        return {};
    return current->child_ids(index);
}

std::optional<std::string> AccessPlatformLink::parent(std::string_view id)
{
    const ElementTree* current = tree();
    const UiElement* element = current != nullptr ? element_at(*current, current->index_of(id)) : nullptr;
    if (element == nullptr)
        return std::nullopt;
    const UiElement* above = element_at(*current, element->parent);
    return above != nullptr ? above->id : std::string();
}

std::optional<std::string> AccessPlatformLink::edit_control_place(std::int32_t control_id)
{
    const ElementTree* current = control_id != 0 ? tree() : nullptr;
    if (current == nullptr)
        return std::nullopt;
    for (const auto& element : current->elements()) {
        if (element.edit_control == control_id)
            return element.id;
    }
    return std::nullopt;
}

std::optional<std::string> AccessPlatformLink::at_point(int x, int y)
{
    auto root = access_.root();
    if (!root)
        return std::nullopt;
    auto found = root->element_from_point(x, y);
    if (!found.ok() || !found.value)
        return std::nullopt;
    return found.value->id();
}

bool AccessPlatformLink::act(std::string_view id, platform::AccessibleAction action)
{
    const AccessElement provider(access_.bridge(), std::string(id));
    switch (action) {
    case platform::AccessibleAction::click:
        return provider.invoke() == AccessStatus::ok;
    case platform::AccessibleAction::toggle:
        return provider.toggle() == AccessStatus::ok;
    case platform::AccessibleAction::expand:
        return provider.expand() == AccessStatus::ok;
    }
    return false;
}

bool AccessPlatformLink::select(std::string_view id)
{
    return AccessElement(access_.bridge(), std::string(id)).select() == AccessStatus::ok;
}

bool AccessPlatformLink::focus(std::string_view id)
{
    return AccessElement(access_.bridge(), std::string(id)).set_focus() == AccessStatus::ok;
}

void AccessPlatformLink::raise(const AccessEvent& event)
{
    if (!surface_)
        return;
    using platform::AccessibleState;
    switch (event.kind) {
    case AccessEventKind::focus_changed:
        surface_->focus_changed(event.id);
        break;
    case AccessEventKind::name_changed:
        surface_->name_changed(event.id);
        break;
    case AccessEventKind::toggle_changed:
        surface_->state_changed(event.id, AccessibleState::checked, event.on);
        break;
    case AccessEventKind::selection_changed:
        surface_->state_changed(event.id, AccessibleState::selected, event.on);
        break;
    case AccessEventKind::value_changed:
        surface_->value_changed(event.id);
        break;
    case AccessEventKind::enabled_changed:
        surface_->state_changed(event.id, AccessibleState::enabled, event.on);
        break;
    case AccessEventKind::child_removed:
        surface_->child_removed(event.id, event.index, event.text);
        break;
    case AccessEventKind::child_added:
        surface_->child_added(event.id, event.index, event.text);
        break;
    case AccessEventKind::announcement:
        surface_->announce(event.text, event.on);
        break;
    }
}

bool AccessPlatformLink::clients_listening() const
{
    return surface_ && surface_->clients_listening();
}

}  // namespace zephrakon::window::access
