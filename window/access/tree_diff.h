#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "window/access/announcement.h"
#include "window/access/element_tree.h"

// What differs between the tree a window last reported and the one it has just built, and which
// of its announcements are new. Pure functions; UI thread only by use.
namespace zephrakon::window::access {

// The numbers are fixed: they order the changes of one element.
enum class ElementChangeKind : std::uint8_t {
    focus = 0,      // the focused element changed; the id is the new focused id (maybe empty)
    name = 1,       // the element's name changed
    toggle = 2,     // its toggle state changed (also appearing or going)
    selection = 3,  // its selection state changed
    value = 4,      // its value text changed
    enabled = 5,    // its enabled flag changed
    children = 6,   // the ids of its children (of the top level, for an empty id) changed
};

enum class ChildEdit : std::uint8_t { removed, added };

// One child that left or joined a parent. Removals come first, from the last old position to the
// first, then additions from the first new position to the last: applied in that order to the old
// list of child ids, each index is right at the moment it is applied and the new list results.
// A child that moved among its siblings is removed and added again.
struct ChildChange {
    ChildEdit edit = ChildEdit::added;
    std::string id;
    std::int32_t index = 0;
    friend bool operator==(const ChildChange&, const ChildChange&) = default;
};

struct ElementChange {
    ElementChangeKind kind = ElementChangeKind::focus;
    std::string id;                     // empty: the window's root
    std::vector<ChildChange> children;  // only for ElementChangeKind::children
    friend bool operator==(const ElementChange&, const ElementChange&) = default;
};

// In this order: the top level's children, each element's children (elements of the new tree
// in index order that the old tree has), then per such element its name, toggle, selection,
// value and enabled changes, and last the focus. An element that is new or gone raises nothing
// of its own: it shows as a change of its parent's children. Rectangles, help texts, roles,
// ranges, scroll positions and offscreen flags raise nothing. Texts compare byte for byte; an id
// used twice compares against its first element.
[[nodiscard]] std::vector<ElementChange> diff_element_trees(const ElementTree& old_tree, const ElementTree& new_tree);

// What a window tells of the first tree it reports once a client listens: where the keyboard is,
// which the client may have missed while the keyboard moved before it listened. Nothing when no
// element has the keyboard.
[[nodiscard]] std::vector<ElementChange> arrival_changes(const ElementTree& tree);

// The new tree's announcements with a text that the old tree doesn't carry under the same id,
// in order: one (id, text) pair is read out once, however many trees carry it.
[[nodiscard]] std::vector<Announcement> new_announcements(const ElementTree& old_tree, const ElementTree& new_tree);

}  // namespace zephrakon::window::access
