/*
 * Answers a client's reading calls about one element from the window's current tree, and queues
 * its focus requests. The calls here first run find(), which checks the bridge and looks the id up
 * again, and they pass a failed status straight back. Small helpers turn roles, texts and numbers
 * into the values clients know. Navigation hands out new elements that share the bridge and hold
 * just an id, so they too are looked up afresh when used.
 */
#include "window/access/access_element.h"

#include <algorithm>

namespace zephrakon::window::access {
namespace {

// An empty text becomes the empty value, so a client sees a missing property rather than a blank
// one.
AccessValue text_value(const std::string& text)
{
    return text.empty() ? AccessValue{} : AccessValue{text};
}

// Zero and below come out empty, so an element outside a set reports no position instead of
// position 0.
AccessValue positive_value(std::int32_t number)
{
    return number > 0 ? AccessValue{number} : AccessValue{};
}

// Level 2 gives 80052; level 12 is capped at 9 and gives 80059; level 0 gives the empty value.
AccessValue heading_value(std::int32_t level)
{
    // Clients know the levels as 80051 to 80059.
    return level > 0 ? AccessValue{80050 + std::min(level, 9)} : AccessValue{};
}

}  // namespace

ControlType control_type_of(ElementRole role)
{
    switch (role) {
    case ElementRole::pane:
        return ControlType::pane;
    case ElementRole::text:
        return ControlType::text;
    case ElementRole::button:
    // A switch counts as a button; its on or off state reaches clients through the toggle pattern
    // and states().
    case ElementRole::toggle_switch:
        return ControlType::button;
    case ElementRole::hyperlink:
        return ControlType::hyperlink;
    case ElementRole::list:
        return ControlType::list;
    case ElementRole::list_item:
        return ControlType::list_item;
    case ElementRole::tab_list:
        return ControlType::tab;
    case ElementRole::tab_item:
        return ControlType::tab_item;
    case ElementRole::combo_box:
        return ControlType::combo_box;
    case ElementRole::edit_line:
        return ControlType::edit;
    case ElementRole::check_box:
        return ControlType::check_box;
    case ElementRole::radio_button:
        return ControlType::radio_button;
    case ElementRole::progress_bar:
        return ControlType::progress_bar;
    // A role without a case of its own, including one added later, comes out as a plain group.
    default:
        return ControlType::group;
    }
}

bool element_has_pattern(const ElementTree& tree, const UiElement& element, AccessPattern pattern)
{
    switch (pattern) {
    case AccessPattern::invoke:
        return element.invokable;
    case AccessPattern::selection:
        // Only direct children count, and one that is selectable but not selected is enough:
        // has_value() asks whether the state exists, not whether it is true.
        for (const UiElement* child = element_at(tree, element.first_child); child != nullptr;
             child = element_at(tree, child->next_sibling)) {
            if (child->selected.has_value())
                return true;
        }
        return false;
    case AccessPattern::value:
        return element.role == ElementRole::combo_box || element.role == ElementRole::edit_line;
    // A bar with no known value doesn't offer the pattern, though range_value() would still answer
    // 0 for it.
    case AccessPattern::range_value:
        return element.role == ElementRole::progress_bar && element.range_value.has_value();
    case AccessPattern::scroll:
        return element.scrollable;
    case AccessPattern::expand_collapse:
        return element.expandable;
    case AccessPattern::selection_item:
        return element.selected.has_value();
    case AccessPattern::toggle:
        return element.toggled.has_value();
    case AccessPattern::scroll_item:
        return element.scroll_item;
    }
    // Every enumerator returns above, so this is reached only by a number cast in from outside the
    // enum.
    return false;
}

AccessElement::AccessElement(std::shared_ptr<AccessBridge> bridge, std::string id)
    : bridge_(std::move(bridge))
    , id_(std::move(id))
{
}

AccessAnswer<AccessElement::Found> AccessElement::find() const
{
    // Must pass before source is used: it rules out the null source of a detached window and calls
    // from another thread, which could read the tree while the window changes it.
    if (!bridge_ || !bridge_->usable())
        return {AccessStatus::element_not_available, {}};
    const ElementTree* tree = bridge_->source->element_tree();
    // A window without a tree and an id no longer in it both end as a null element, and so as the
    // same answer.
    const UiElement* element = tree == nullptr ? nullptr : element_at(*tree, element_index_by_id(*tree, id_));
    if (element == nullptr)
        return {AccessStatus::element_not_available, {}};
    return {AccessStatus::ok, {tree, element}};
}

// An index that names no element gives null, which navigate() passes on as nothing there. The new
// object takes the id, not the element's address, so it doesn't depend on this tree staying alive.
std::shared_ptr<AccessElement> AccessElement::make(std::int32_t index, const ElementTree& tree) const
{
    const UiElement* element = element_at(tree, index);
    return element == nullptr ? nullptr : std::make_shared<AccessElement>(bridge_, element->id);
}

bool AccessElement::focused(const ElementTree& tree, const UiElement& element) const
{
    // The tree's focused id isn't enough: the window must hold the keyboard too, or an element in
    // a background window would claim the focus.
    return element.id == tree.focused_id && bridge_->source->has_keyboard_focus();
}

AccessAnswer<AccessValue> AccessElement::property(AccessProperty property) const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    const UiElement& e = *found.value.element;
    switch (property) {
    case AccessProperty::control_type:
        // The variant has no ControlType alternative and a scoped enum doesn't convert by itself,
        // hence the cast to its number.
        return {AccessStatus::ok, static_cast<std::int32_t>(control_type_of(e.role))};
    case AccessProperty::localized_control_type:
        return {AccessStatus::ok, text_value(e.role_text)};
    case AccessProperty::name:
        return {AccessStatus::ok, text_value(e.name)};
    case AccessProperty::accelerator_key:
        return {AccessStatus::ok, text_value(e.accelerator)};
    case AccessProperty::has_keyboard_focus:
        return {AccessStatus::ok, focused(*found.value.tree, e)};
    case AccessProperty::is_keyboard_focusable:
        return {AccessStatus::ok, e.focusable};
    case AccessProperty::is_enabled:
        return {AccessStatus::ok, e.enabled};
    case AccessProperty::automation_id:
        return {AccessStatus::ok, text_value(e.id)};
    case AccessProperty::help_text:
        return {AccessStatus::ok, text_value(e.help)};
    case AccessProperty::is_password:
        return {AccessStatus::ok, e.masked};
    case AccessProperty::is_offscreen:
        return {AccessStatus::ok, e.offscreen};
    case AccessProperty::provider_description:
        return {AccessStatus::ok, std::string("Zephrakon")};
    case AccessProperty::position_in_set:
        return {AccessStatus::ok, positive_value(e.position_in_set)};
    case AccessProperty::size_of_set:
        return {AccessStatus::ok, positive_value(e.size_of_set)};
    case AccessProperty::heading_level:
        return {AccessStatus::ok, heading_value(e.heading_level)};
    }
    // A property number outside the enum is not a failure: the answer is ok with an empty value.
    return {AccessStatus::ok, {}};
}

AccessAnswer<bool> AccessElement::has_pattern(AccessPattern pattern) const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, false};
    return {AccessStatus::ok, element_has_pattern(*found.value.tree, *found.value.element, pattern)};
}

AccessAnswer<ElementStates> AccessElement::states() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    const UiElement& e = *found.value.element;
    ElementStates states;
    states.enabled = e.enabled;
    states.focusable = e.focusable;
    states.focused = focused(*found.value.tree, e);
    // Whether the state exists and what it is are reported apart: an unselected row is selectable
    // but not selected, a plain text neither. The toggle state below works the same way.
    states.selectable = e.selected.has_value();
    states.selected = e.selected.value_or(false);
    states.checkable = e.toggled.has_value();
    states.checked = e.toggled.value_or(false);
    states.expandable = e.expandable;
    states.offscreen = e.offscreen;
    states.masked = e.masked;
    return {AccessStatus::ok, states};
}

AccessAnswer<NavigationTarget> AccessElement::navigate(NavigateDirection direction) const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    const UiElement& e = *found.value.element;
    std::int32_t index = -1;
    switch (direction) {
    case NavigateDirection::parent:
        // The topmost element's parent is the window's root, which is not in the tree; the
        // target's root flag stands for it and its element stays null.
        if (e.parent < 0) {
            // Until a client has asked for the root there is none to lead to.
            if (!bridge_->root_made)
                return {AccessStatus::element_not_available, {}};
            return {AccessStatus::ok, {true, nullptr}};
        }
        index = e.parent;
        break;
    case NavigateDirection::next_sibling:
        index = e.next_sibling;
        break;
    case NavigateDirection::previous_sibling:
        index = e.previous_sibling;
        break;
    case NavigateDirection::first_child:
        index = e.first_child;
        break;
    case NavigateDirection::last_child:
        index = e.last_child;
        break;
    }
    // A missing sibling or child still answers ok, with root false and a null element.
    return {AccessStatus::ok, {false, make(index, *found.value.tree)}};
}

AccessAnswer<window::Rect> AccessElement::bounding_rectangle() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    const window::Rect& rect = found.value.element->rect;
    // An empty rectangle may still carry a position; returning a fresh one keeps that from
    // reaching the client.
    return {AccessStatus::ok, rect.empty() ? window::Rect{} : rect};
}

AccessAnswer<std::array<std::int32_t, 2>> AccessElement::runtime_id() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    // Asking can add a number to the shared bridge although this method is const. On a new bridge
    // the first id asked for gets {3, 1}, the next new one {3, 2}, and asking again repeats the
    // same pair.
    return {AccessStatus::ok, {3, bridge_->runtime_number(id_)}};
}

AccessStatus AccessElement::set_focus() const
{
    const auto found = find();
    if (!found.ok())
        return found.status;
    // Asked before focusable, so a window that takes no actions refuses every element alike.
    if (!bridge_->source->takes_actions())
        return AccessStatus::element_not_enabled;
    if (found.value.element->focusable)
        bridge_->source->queue_action(id_, ElementAction::focus);
    return AccessStatus::ok;
}

AccessAnswer<std::string> AccessElement::text() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    const UiElement& e = *found.value.element;
    // Comes before value or name is read, so neither leaves through this call for a masked field;
    // the status stays ok.
    if (e.masked)
        return {AccessStatus::ok, {}};
    // These two roles keep their content in value, while name only labels them.
    const bool holds_value = e.role == ElementRole::edit_line || e.role == ElementRole::combo_box;
    return {AccessStatus::ok, holds_value ? e.value : e.name};
}

}  // namespace zephrakon::window::access
