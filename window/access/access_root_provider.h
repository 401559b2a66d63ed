#pragma once

#include <cstdint>
#include <memory>

#include "window/access/access_element.h"

// The window itself as a client sees it: the root whose children are the tree's top-level
// elements, which finds elements by point and the focused one. Made by WindowAccess::root; UI
// thread only (other threads get element_not_available).
namespace zephrakon::window::access {

class AccessRootProvider {
public:
    explicit AccessRootProvider(std::shared_ptr<AccessBridge> bridge)
        : bridge_(std::move(bridge))
    {
    }

    // first_child and last_child lead to the first and last top-level element; every other
    // direction, and an empty tree, to nothing.
    [[nodiscard]] AccessAnswer<std::shared_ptr<AccessElement>> navigate(NavigateDirection direction) const;

    // The element under a point in the window's client pixels (the bridge maps from the screen);
    // nothing when none is there.
    [[nodiscard]] AccessAnswer<std::shared_ptr<AccessElement>> element_from_point(std::int32_t x, std::int32_t y) const;

    // The element with the keyboard focus while the window has it; nothing otherwise.
    [[nodiscard]] AccessAnswer<std::shared_ptr<AccessElement>> focus() const;

    // One object per element id: the children of the root in order, for bridges that list them.
    [[nodiscard]] AccessAnswer<std::vector<std::shared_ptr<AccessElement>>> children() const;

private:
    [[nodiscard]] AccessAnswer<const ElementTree*> tree() const;
    [[nodiscard]] std::shared_ptr<AccessElement> make(const ElementTree& tree, std::int32_t index) const;

    std::shared_ptr<AccessBridge> bridge_;  // shared with the window and its element providers
};

}  // namespace zephrakon::window::access
