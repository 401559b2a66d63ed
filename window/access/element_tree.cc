/*
 * Stores a screen's elements in one vector and refers to them by index, with -1 for none. Elements
 * go in through add, which fixes the parent; link_children then derives the child and sibling
 * links that child_ids walks, so it has to run after the last add. Hit testing and lookup by id
 * need no links: they use the parent indices and the id map.
 */
#include "window/access/element_tree.h"

#include <algorithm>

namespace zephrakon::window::access {

std::int32_t ElementTree::add(std::int32_t parent, UiElement element)
{
    const auto count = static_cast<std::int32_t>(elements_.size());
    // count is the new element's own index, so a valid parent has a lower index than its child.
    // That rules out cycles, and depth is sure to end.
    element.parent = parent < 0 || parent >= count ? -1 : parent;
    element.first_child = element.last_child = element.next_sibling = element.previous_sibling = -1;
    // try_emplace leaves an earlier entry for the same id alone; it has to read the id before the
    // move below.
    index_by_id_.try_emplace(element.id, count);
    elements_.push_back(std::move(element));
    return count;
}

void ElementTree::link_children()
{
    first_top_ = last_top_ = -1;
    for (auto& element : elements_)
        element.first_child = element.last_child = element.next_sibling = element.previous_sibling = -1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(elements_.size()); ++i) {
        const std::int32_t parent = elements_[i].parent;
        std::int32_t& first = parent < 0 ? first_top_ : elements_[parent].first_child;
        std::int32_t& last = parent < 0 ? last_top_ : elements_[parent].last_child;
        // The first child of a parent starts its chain; a later one is hooked behind the last so
        // far, which keeps siblings in order of adding.
        if (last == -1) {
            first = i;
        } else {
            elements_[last].next_sibling = i;
            elements_[i].previous_sibling = last;
        }
        last = i;
    }
}

std::int32_t ElementTree::depth(std::int32_t index) const
{
    std::int32_t steps = 0;
    for (std::int32_t at = elements_[index].parent; at >= 0; at = elements_[at].parent)
        ++steps;
    return steps;
}

std::int32_t ElementTree::element_at_point(std::int32_t x, std::int32_t y) const
{
    std::int32_t best = -1;
    std::int32_t best_depth = -1;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(elements_.size()); ++i) {
        const UiElement& element = elements_[i];
        if (element.offscreen || element.rect.empty() || !element.rect.contains(x, y))
            continue;
        const std::int32_t steps = depth(i);
        // Not less rather than greater: an equally deep later element replaces the earlier one.
        if (steps >= best_depth) {
            best = i;
            best_depth = steps;
        }
    }
    return best;
}

std::vector<std::string> ElementTree::child_ids(std::int32_t index) const
{
    const bool top = index < 0 || index >= static_cast<std::int32_t>(elements_.size());
    std::vector<std::string> ids;
    for (std::int32_t at = top ? first_top_ : elements_[index].first_child; at >= 0; at = elements_[at].next_sibling)
        ids.push_back(elements_[at].id);
    return ids;
}

std::int32_t ElementTree::index_of(std::string_view id) const
{
    const auto found = index_by_id_.find(id);
    return found == index_by_id_.end() ? -1 : found->second;
}

std::int32_t element_index_by_id(const ElementTree& tree, std::string_view id)
{
    return tree.index_of(id);
}

const UiElement* element_at(const ElementTree& tree, std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(tree.elements().size()))
        return nullptr;
    return &tree.elements()[static_cast<std::size_t>(index)];
}

window::Rect intersect_rect(const window::Rect& a, const window::Rect& b)
{
    const window::Rect overlap{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                               std::min(a.bottom, b.bottom)};
    // Rectangles that lie apart give crossed edges, such as left 20 and right 10; these become
    // zeros.
    return overlap.empty() ? window::Rect{} : overlap;
}

ElementTree mirrored_element_tree(const ElementTree& tree, std::int32_t width)
{
    // Elements keep their order, so each parent index stays right in the copy.
    ElementTree mirrored;
    for (UiElement element : tree.elements()) {
        // Left and right trade places: at width 100, 10 to 30 becomes 70 to 90.
        if (!element.rect.empty())
            element.rect = {width - element.rect.right, element.rect.top, width - element.rect.left,
                            element.rect.bottom};
        // add clears the copied links, hence the link_children below.
        mirrored.add(element.parent, std::move(element));
    }
    mirrored.focused_id = tree.focused_id;
    mirrored.announcements = tree.announcements;
    mirrored.link_children();
    return mirrored;
}

}  // namespace zephrakon::window::access
