/*
 * Turns a client's pattern requests into queued window actions or into answers read from the
 * element. Invoke, toggle, expand and select share act(), which keeps their checks in one place
 * and one order. Scrolling has its own path, gated by the element's vertical scroll percent rather
 * than by its patterns. When the lookup fails, reading calls return its status with a neutral
 * value.
 */
#include <algorithm>

#include "window/access/access_element.h"

// The pattern calls of AccessElement: reading ones answer from the current tree, acting ones
// only queue an action on the window.
namespace zephrakon::window::access {
namespace {

// Exactly -1 leaves an axis alone, so -0.5 is refused like 100.5; NaN fails every comparison and
// is refused too.
bool valid_percent(double percent)
{
    return percent == -1.0 || (percent >= 0.0 && percent <= 100.0);
}

}  // namespace

// The order of the checks decides the answer when several would fail: a disabled, offscreen
// element answers unsupported without the pattern and element_not_enabled with it.
AccessStatus AccessElement::act(AccessPattern pattern, ElementAction action, bool refuse_offscreen) const
{
    const auto found = find();
    if (!found.ok())
        return found.status;
    const UiElement& e = *found.value.element;
    // The window acts on every queued action as a click on the element's target: an element that
    // can't be used, can't be seen or doesn't offer the pattern must not get one.
    if (!element_has_pattern(*found.value.tree, e, pattern))
        return AccessStatus::unsupported;
    if (!e.enabled || !bridge_->source->takes_actions())
        return AccessStatus::element_not_enabled;
    if (refuse_offscreen && e.offscreen)
        return AccessStatus::element_offscreen;
    // The ok that follows says the action was queued, not that it has run.
    bridge_->source->queue_action(id_, action);
    return AccessStatus::ok;
}

AccessStatus AccessElement::invoke() const
{
    return act(AccessPattern::invoke, ElementAction::invoke, true);
}

AccessStatus AccessElement::toggle() const
{
    return act(AccessPattern::toggle, ElementAction::toggle, true);
}

AccessStatus AccessElement::expand() const
{
    return act(AccessPattern::expand_collapse, ElementAction::expand, true);
}

AccessStatus AccessElement::select() const
{
    // A row scrolled away may be chosen: choosing it scrolls it into view.
    return act(AccessPattern::selection_item, ElementAction::select, false);
}

AccessAnswer<bool> AccessElement::toggle_on() const
{
    const auto found = find();
    // A failed lookup leaves element null, so found.ok() must be tested first. An element without
    // a toggle state reads as off, with status ok.
    return {found.status, found.ok() && found.value.element->toggled.value_or(false)};
}

AccessAnswer<bool> AccessElement::is_selected() const
{
    const auto found = find();
    return {found.status, found.ok() && found.value.element->selected.value_or(false)};
}

AccessAnswer<std::shared_ptr<AccessElement>> AccessElement::selection_container() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, nullptr};
    // The container is simply the direct parent, matching element_has_pattern(), which looks for
    // selectable children one level down.
    return {AccessStatus::ok, make(found.value.element->parent, *found.value.tree)};
}

AccessAnswer<bool> AccessElement::is_selection_required() const
{
    const auto found = find();
    return {found.status, found.ok() && found.value.element->selection_required};
}

AccessAnswer<std::vector<std::shared_ptr<AccessElement>>> AccessElement::selection() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, {}};
    // Filled in sibling order from direct children only; with none selected the list is empty and
    // the status still ok.
    std::vector<std::shared_ptr<AccessElement>> chosen;
    const ElementTree& tree = *found.value.tree;
    for (const UiElement* child = element_at(tree, found.value.element->first_child); child != nullptr;
         child = element_at(tree, child->next_sibling)) {
        if (child->selected.value_or(false))
            chosen.push_back(std::make_shared<AccessElement>(bridge_, child->id));
    }
    return {AccessStatus::ok, std::move(chosen)};
}

AccessAnswer<std::string> AccessElement::value() const
{
    const auto found = find();
    // One return serves both cases: a failed lookup passes on its own status, a masked field gives
    // ok with an empty text.
    if (!found.ok() || found.value.element->masked)
        return {found.status, {}};
    return {AccessStatus::ok, found.value.element->value};
}

AccessAnswer<double> AccessElement::range_value() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, 0.0};
    // The element holds a fraction: 0.25 gives 25, 1.5 is clamped and gives 100, and no range
    // gives 0.
    return {AccessStatus::ok, 100.0 * std::clamp(found.value.element->range_value.value_or(0.0), 0.0, 1.0)};
}

AccessStatus AccessElement::scroll_into_view() const
{
    const auto found = find();
    if (!found.ok())
        return found.status;
    bridge_->source->queue_action(id_, ElementAction::scroll_into_view);
    return AccessStatus::ok;
}

AccessStatus AccessElement::scroll(ScrollAmount horizontal, ScrollAmount vertical) const
{
    const auto found = find();
    if (!found.ok())
        return found.status;
    // Only vertical scrolling exists, and a request that also moves sideways is refused whole,
    // before its vertical part can be queued.
    if (horizontal != ScrollAmount::no_amount)
        return AccessStatus::unsupported;
    if (vertical == ScrollAmount::no_amount)
        return AccessStatus::ok;
    // A negative percent marks an element that can't scroll. Tested after no_amount, so asking for
    // no movement is ok on any element.
    if (found.value.element->vertical_scroll_percent < 0.0)
        return AccessStatus::unsupported;
    ElementAction action = ElementAction::scroll_line_down;
    switch (vertical) {
    case ScrollAmount::large_decrement:
        action = ElementAction::scroll_page_up;
        break;
    case ScrollAmount::small_decrement:
        action = ElementAction::scroll_line_up;
        break;
    case ScrollAmount::large_increment:
        action = ElementAction::scroll_page_down;
        break;
    case ScrollAmount::small_increment:
        action = ElementAction::scroll_line_down;
        break;
    // no_amount has already returned, so only a number outside the enum lands here; nothing is
    // queued for it.
    default:
        return AccessStatus::ok;
    }
    bridge_->source->queue_action(id_, action);
    return AccessStatus::ok;
}

AccessStatus AccessElement::set_scroll_percent(double horizontal, double vertical) const
{
    const auto found = find();
    if (!found.ok())
        return found.status;
    // Range comes before support: a horizontal 150 is invalid_argument, while a horizontal 50 is
    // valid but unsupported.
    if (!valid_percent(horizontal) || !valid_percent(vertical))
        return AccessStatus::invalid_argument;
    if (horizontal != -1.0)
        return AccessStatus::unsupported;
    if (vertical == -1.0)
        return AccessStatus::ok;
    if (found.value.element->vertical_scroll_percent < 0.0)
        return AccessStatus::unsupported;
    // Goes through a call of its own because queue_action() takes only an id and an action, with
    // no room for the percent.
    bridge_->source->set_scroll_percent(id_, vertical);
    return AccessStatus::ok;
}

AccessAnswer<double> AccessElement::vertical_scroll_percent() const
{
    const auto found = find();
    if (!found.ok())
        return {found.status, -1.0};
    const double percent = found.value.element->vertical_scroll_percent;
    // Whatever negative number the tree holds, clients get exactly -1, the same value that means
    // no scroll in set_scroll_percent().
    return {AccessStatus::ok, percent >= 0.0 ? percent : -1.0};
}

AccessAnswer<double> AccessElement::vertical_view_size() const
{
    const auto found = find();
    // 100 means all of the content is in view, which fits the -1 that vertical_scroll_percent()
    // gives on failure.
    if (!found.ok())
        return {found.status, 100.0};
    return {AccessStatus::ok, found.value.element->vertical_view_size};
}

AccessAnswer<bool> AccessElement::vertically_scrollable() const
{
    const auto found = find();
    // The same sign test as in scroll() and set_scroll_percent(), so the answer agrees with
    // whether those accept a vertical move.
    return {found.status, found.ok() && found.value.element->vertical_scroll_percent >= 0.0};
}

}  // namespace zephrakon::window::access
