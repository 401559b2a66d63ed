#include "window/access/access_root_provider.h"

namespace zephrakon::window::access {

AccessAnswer<const ElementTree*> AccessRootProvider::tree() const
{
    if (!bridge_ || !bridge_->usable())
        return {AccessStatus::element_not_available, nullptr};
    const ElementTree* tree = bridge_->source->element_tree();
    if (tree == nullptr)
        return {AccessStatus::element_not_available, nullptr};
    return {AccessStatus::ok, tree};
}

std::shared_ptr<AccessElement> AccessRootProvider::make(const ElementTree& tree, std::int32_t index) const
{
    const UiElement* element = element_at(tree, index);
    return element == nullptr ? nullptr : std::make_shared<AccessElement>(bridge_, element->id);
}

AccessAnswer<std::shared_ptr<AccessElement>> AccessRootProvider::navigate(NavigateDirection direction) const
{
    const auto found = tree();
    if (!found.ok())
        return {found.status, nullptr};
    if (direction == NavigateDirection::first_child)
        return {AccessStatus::ok, make(*found.value, found.value->first_top())};
    if (direction == NavigateDirection::last_child)
        return {AccessStatus::ok, make(*found.value, found.value->last_top())};
    return {AccessStatus::ok, nullptr};
}

AccessAnswer<std::shared_ptr<AccessElement>> AccessRootProvider::element_from_point(std::int32_t x,
                                                                                    std::int32_t y) const
{
    const auto found = tree();
    if (!found.ok())
        return {found.status, nullptr};
    return {AccessStatus::ok, make(*found.value, found.value->element_at_point(x, y))};
}

AccessAnswer<std::shared_ptr<AccessElement>> AccessRootProvider::focus() const
{
    const auto found = tree();
    if (!found.ok())
        return {found.status, nullptr};
    const ElementTree& tree = *found.value;
    if (!bridge_->source->has_keyboard_focus() || tree.focused_id.empty())
        return {AccessStatus::ok, nullptr};
    return {AccessStatus::ok, make(tree, element_index_by_id(tree, tree.focused_id))};
}

AccessAnswer<std::vector<std::shared_ptr<AccessElement>>> AccessRootProvider::children() const
{
    const auto found = tree();
    if (!found.ok())
        return {found.status, {}};
    std::vector<std::shared_ptr<AccessElement>> children;
    for (std::int32_t at = found.value->first_top(); at >= 0; at = found.value->elements()[at].next_sibling)
        children.push_back(make(*found.value, at));
    return {AccessStatus::ok, std::move(children)};
}

}  // namespace zephrakon::window::access
