/*
 * Builds small trees by hand and checks the indexes, links and lookups they give, then hit testing
 * and rectangle arithmetic. An index returned by one add serves as the parent of a later one, so
 * parents go in before their children. link_children then runs once, before links, child lists or
 * hit tests are read. An answer of -1 means no element, and as a parent it means the top level.
 */
#include "window/access/element_tree.h"

#include <gtest/gtest.h>

namespace zephrakon::window::access {
namespace {

UiElement element(std::string id, window::Rect rect = {})
{
    UiElement made;
    made.id = std::move(id);
    made.rect = rect;
    return made;
}

TEST(ElementTreeTest, AddsLinksAndLooksUp)
{
    ElementTree tree;
    EXPECT_EQ(tree.add(-1, element("a")), 0);
    EXPECT_EQ(tree.add(0, element("b")), 1);
    EXPECT_EQ(tree.add(0, element("c")), 2);
    UiElement stale = element("d");
    // These links point nowhere in this tree. They must not survive adding and linking, so index 3
    // is later expected to have no next sibling and no first child.
    stale.next_sibling = 7;
    stale.first_child = 9;
    EXPECT_EQ(tree.add(0, std::move(stale)), 3);
    EXPECT_EQ(tree.add(5, element("e")), 4);  // parent out of range: top level
    EXPECT_EQ(tree.add(1, element("b")), 5);  // a second "b", under the first
    tree.link_children();

    const auto& all = tree.elements();
    EXPECT_EQ(all[4].parent, -1);
    EXPECT_EQ(all[3].parent, 0);
    EXPECT_EQ(all[3].first_child, -1);
    EXPECT_EQ(all[0].last_child, 3);
    EXPECT_EQ(all[3].previous_sibling, 2);
    EXPECT_EQ(all[3].next_sibling, -1);
    EXPECT_EQ(tree.first_top(), 0);
    EXPECT_EQ(tree.last_top(), 4);
    // Two elements share the id "b", at 1 and 5; the lookup gives the earlier one.
    EXPECT_EQ(element_index_by_id(tree, "b"), 1);
    EXPECT_EQ(element_index_by_id(tree, "z"), -1);
    EXPECT_EQ(tree.child_ids(0), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(tree.child_ids(1), (std::vector<std::string>{"b"}));
    EXPECT_EQ(tree.child_ids(-1), (std::vector<std::string>{"a", "e"}));
    // An index past the end lists the top level, as -1 does, not an empty list.
    EXPECT_EQ(tree.child_ids(99), (std::vector<std::string>{"a", "e"}));
    ASSERT_NE(element_at(tree, 5), nullptr);
    EXPECT_EQ(element_at(tree, 5)->parent, 1);
    EXPECT_EQ(element_at(tree, 6), nullptr);
    EXPECT_EQ(element_at(tree, -1), nullptr);
}

TEST(ElementTreeTest, EmptyTree)
{
    ElementTree tree;
    tree.link_children();
    EXPECT_EQ(tree.first_top(), -1);
    EXPECT_EQ(tree.last_top(), -1);
    EXPECT_TRUE(tree.child_ids(-1).empty());
    EXPECT_EQ(tree.element_at_point(0, 0), -1);
    EXPECT_TRUE(tree.focused_id.empty());
    EXPECT_TRUE(tree.announcements.empty());
}

TEST(ElementTreeTest, HitTestFindsTheDeepestAndTheLatest)
{
    ElementTree tree;
    tree.add(-1, element("group", {0, 0, 100, 100}));
    tree.add(0, element("button", {10, 10, 50, 50}));
    tree.add(-1, element("over", {60, 60, 120, 120}));
    UiElement hidden = element("hidden", {0, 0, 100, 100});
    // This child of the button covers 20,30 and lies deeper, so the first case would give 3 if
    // offscreen elements took part.
    hidden.offscreen = true;
    tree.add(1, std::move(hidden));
    tree.add(1, element("flat", {20, 20, 20, 40}));
    tree.link_children();

    const struct {
        const char* name;
        std::int32_t x, y, expected;
    } rows[] = {
        {"the button wins over its group", 20, 30, 1},      {"the group around the button", 5, 5, 0},
        {"the later of two top-level elements", 70, 70, 2}, {"the right edge is outside", 50, 30, 0},
        {"the bottom edge is outside", 20, 50, 0},          {"outside everything", 200, 5, -1},
    };
    // Right and bottom edges are exclusive: the button spans 10 to 50, so x = 50 falls through to
    // the group. At 70,70 both top-level rectangles match and the later index, 2, wins.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(tree.element_at_point(row.x, row.y), row.expected);
    }
}

TEST(ElementTreeTest, IntersectsRectangles)
{
    EXPECT_EQ(intersect_rect({0, 0, 10, 10}, {5, 5, 20, 20}), (window::Rect{5, 5, 10, 10}));
    // Rectangles that merely touch would meet in a strip of zero width at x = 10; the result is
    // the all-zero rectangle instead.
    EXPECT_EQ(intersect_rect({0, 0, 10, 10}, {10, 0, 20, 10}), window::Rect{});
    EXPECT_FALSE(rect_not_empty({3, 3, 3, 9}));
    EXPECT_TRUE(rect_not_empty({3, 3, 4, 9}));
}

}  // namespace
}  // namespace zephrakon::window::access
