#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "window/access/announcement.h"
#include "window/access/ui_element.h"
#include "window/shell/rect.h"

// A window's current screen as a flat list of elements with parent links, built from the
// window's state and never edited after the build. UI thread only.
namespace zephrakon::window::access {

class ElementTree {
public:
    // Appends the element under `parent` (-1, or any index not yet used, makes it top level) and
    // returns its index. The first element added with an id is the one lookups by id find.
    std::int32_t add(std::int32_t parent, UiElement element);

    // Rebuilds every child and sibling link and the top indices from the parent fields; builders
    // end with it.
    void link_children();

    // The deepest element whose rectangle holds the point (client pixels), of equally deep ones
    // the one added last; offscreen and empty elements never count. -1 for none.
    [[nodiscard]] std::int32_t element_at_point(std::int32_t x, std::int32_t y) const;

    // The ids of the element's children in order; for -1 or an index out of range, of the
    // top-level elements.
    [[nodiscard]] std::vector<std::string> child_ids(std::int32_t index) const;

    [[nodiscard]] const std::vector<UiElement>& elements() const { return elements_; }
    [[nodiscard]] std::int32_t first_top() const { return first_top_; }
    [[nodiscard]] std::int32_t last_top() const { return last_top_; }
    [[nodiscard]] std::int32_t index_of(std::string_view id) const;

    std::string focused_id;                   // the element with the keyboard focus; empty for none
    std::vector<Announcement> announcements;  // in the order the builders added them

private:
    [[nodiscard]] std::int32_t depth(std::int32_t index) const;

    std::vector<UiElement> elements_;                               // in the order of adding
    std::map<std::string, std::int32_t, std::less<>> index_by_id_;  // first element per id
    std::int32_t first_top_ = -1;
    std::int32_t last_top_ = -1;
};

// The index of the first element added with the id; -1 when there is none.
[[nodiscard]] std::int32_t element_index_by_id(const ElementTree& tree, std::string_view id);

// The element at the index; null for a negative index or one past the end.
[[nodiscard]] const UiElement* element_at(const ElementTree& tree, std::int32_t index);

// The overlap of two rectangles when it has an area, else the all-zero rectangle.
[[nodiscard]] window::Rect intersect_rect(const window::Rect& a, const window::Rect& b);

// A copy of the tree with each rectangle mirrored across a client area `width` pixels wide, for a
// right-to-left window whose painters draw the left-to-right layout mirrored.
[[nodiscard]] ElementTree mirrored_element_tree(const ElementTree& tree, std::int32_t width);

[[nodiscard]] inline bool rect_not_empty(const window::Rect& rect)
{
    return !rect.empty();
}

}  // namespace zephrakon::window::access
