/*
 * Passes tree changes and announcements on to the event receiver through a bridge that it shares
 * with the root providers it hands out. attach makes the bridge, root marks that a provider was
 * handed out, and can_raise holds events back until that mark is set. raise_changes reads names
 * and states from the source's current tree, so the source must already hold the new tree when it
 * is called. detach clears the bridge and ends all of this until the next attach.
 */
#include "window/access/window_access.h"

#include "core/encodings/text_direction.h"
#include "window/access/element_texts.h"

namespace zephrakon::window::access {
namespace {

// Past this many numbers beyond the tree's size, numbers of ids that went are forgotten.
constexpr std::size_t RuntimeIdSlack = 256;

AccessEvent element_event(AccessEventKind kind, const UiElement& element, AccessBridge& bridge)
{
    AccessEvent event;
    event.kind = kind;
    event.id = element.id;
    event.runtime_number = bridge.runtime_number(element.id);
    return event;
}

}  // namespace

void WindowAccess::attach(AccessSource* source, AccessEvents* events)
{
    // Attaching again first cuts off the old bridge, so providers made from it don't reach the new
    // source.
    detach();
    bridge_ = std::make_shared<AccessBridge>();
    bridge_->source = source;
    bridge_->events = events;
    // The calling thread is recorded as the UI thread, so attach has to be called there.
    bridge_->ui_thread = std::this_thread::get_id();
}

void WindowAccess::detach()
{
    if (!bridge_)
        return;
    // Cleared before the reference is dropped: a provider that still holds the bridge then finds
    // no source, where reset alone would leave it the old pointers.
    bridge_->source = nullptr;
    bridge_->events = nullptr;
    bridge_->root_made = false;
    bridge_.reset();
}

std::optional<AccessRootProvider> WindowAccess::root()
{
    if (!bridge_ || !bridge_->usable())
        return std::nullopt;
    bridge_->root_made = true;
    return AccessRootProvider(bridge_);
}

bool WindowAccess::can_raise() const
{
    return bridge_ && bridge_->usable() && bridge_->events != nullptr && bridge_->root_made;
}

void WindowAccess::prune_runtime_ids(const ElementTree& tree)
{
    auto& numbers = bridge_->runtime_ids;
    // With 100 elements the scan waits until more than 356 numbers are held.
    if (numbers.size() <= tree.elements().size() + RuntimeIdSlack)
        return;
    std::erase_if(numbers, [&](const auto& entry) { return element_index_by_id(tree, entry.first) < 0; });
}

void WindowAccess::raise_changes(const std::vector<ElementChange>& changes)
{
    if (!can_raise())
        return;
    const ElementTree* tree = bridge_->source->element_tree();
    if (tree == nullptr)
        return;
    prune_runtime_ids(*tree);
    for (const ElementChange& change : changes)
        raise_change(*tree, change);
}

void WindowAccess::raise_change(const ElementTree& tree, const ElementChange& change)
{
    AccessBridge& bridge = *bridge_;
    if (change.kind == ElementChangeKind::children) {
        const bool root = change.id.empty();
        // A parent that is not in the current tree has its child changes dropped.
        if (!root && element_index_by_id(tree, change.id) < 0)
            return;
        const std::int32_t number = root ? 0 : bridge.runtime_number(change.id);
        // One event per child, in the order of the diff, because an index is right only after the
        // changes before it were applied. The event's id names the parent and its text the child.
        for (const ChildChange& child : change.children) {
            AccessEvent event;
            event.kind = child.edit == ChildEdit::added ? AccessEventKind::child_added : AccessEventKind::child_removed;
            event.id = change.id;
            event.text = child.id;
            event.index = child.index;
            event.runtime_number = number;
            bridge.events->raise(event);
        }
        return;
    }
    if (change.kind == ElementChangeKind::focus && change.id.empty()) {
        // The keyboard left the drawn elements (for an edit line or another window): the element
        // that had it is told, so that coming back to it is news again.
        AccessEvent left;
        left.kind = AccessEventKind::focus_changed;
        bridge.events->raise(left);
        return;
    }
    const UiElement* element = element_at(tree, element_index_by_id(tree, change.id));
    if (change.id.empty() || element == nullptr)
        return;
    AccessEvent event;
    switch (change.kind) {
    case ElementChangeKind::focus:
        event = element_event(AccessEventKind::focus_changed, *element, bridge);
        break;
    case ElementChangeKind::name:
        event = element_event(AccessEventKind::name_changed, *element, bridge);
        event.text = element->name;
        break;
    case ElementChangeKind::toggle:
        event = element_event(AccessEventKind::toggle_changed, *element, bridge);
        // A toggle state that went away is reported as off.
        event.on = element->toggled.value_or(false);
        break;
    case ElementChangeKind::selection:
        event = element_event(AccessEventKind::selection_changed, *element, bridge);
        event.on = element->selected.value_or(false);
        break;
    case ElementChangeKind::value:
        // A masked field's value never travels, not even as "it changed".
        if (element->masked)
            return;
        event = element_event(AccessEventKind::value_changed, *element, bridge);
        event.text = element->value;
        break;
    case ElementChangeKind::enabled:
        event = element_event(AccessEventKind::enabled_changed, *element, bridge);
        event.on = element->enabled;
        break;
    // Dealt with before the switch; the case completes the list of kinds.
    case ElementChangeKind::children:
        return;
    }
    bridge.events->raise(event);
}

void WindowAccess::announce(std::string_view text, Urgency urgency, std::string_view activity)
{
    // can_raise comes first because it checks the bridge and the events pointer that the last test
    // uses.
    if (!can_raise() || text.empty() || !bridge_->events->clients_listening())
        return;
    AccessEvent event;
    event.kind = AccessEventKind::announcement;
    event.text = core::strip_bidi_controls(text);
    // For an announcement the on flag carries the urgency.
    event.on = urgency == Urgency::important;
    event.activity = "Zephrakon.";
    // An empty activity becomes "Message", so the field is never just the prefix.
    event.activity += activity.empty() ? std::string_view("Message") : activity;
    bridge_->events->raise(event);
}

}  // namespace zephrakon::window::access
