/*
 * Builds the accessibility elements of the project list from hand-made rows and projects, and
 * checks their names, states, rectangles and targets. A List holds the inputs; build() hands them
 * to list_elements, links the children, and returns a tree that the tests query by element id. The
 * tests change the inputs between builds and build again, since a finished tree doesn't follow
 * them. The second test covers the texts that stand where rows would be.
 */
#include "window/main/list_elements.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using window::access::ElementRole;
using window::access::ElementTree;
using window::access::UiElement;

// The detail path is derived from the name, so "a" gets "/home/u/a". It shows up as the row's help
// text, and in the row's name when the address is empty.
window::ProjectInfo project(std::string name, bool on, std::string address = {})
{
    window::ProjectInfo made;
    made.name = std::move(name);
    made.on = on;
    made.address = std::move(address);
    made.detail = "/home/u/" + made.name;
    made.chips = {"PHP 8.3"};
    return made;
}

// Lays out a row 60 high starting at the given top, with the switch and the badge between 10 and
// 40 below it. The address rectangle stays unset unless a test fills it in.
RowLayout row(std::string name, std::int32_t top)
{
    RowLayout made;
    made.name = std::move(name);
    made.row = {0, top, 300, top + 60};
    made.switch_rect = {250, top + 10, 290, top + 40};
    made.badge = {150, top + 10, 240, top + 40};
    made.badge_text = "Off";
    return made;
}

// The inputs refer to the other members by pointer, so the List has to stay alive while a tree is
// being built from it.
struct List {
    std::vector<RowLayout> rows;
    std::vector<window::ProjectInfo> projects;
    ListMarks marks;
    ListElementInputs inputs;
    List()
    {
        inputs.view = {0, 100, 300, 400};
        inputs.connected = true;
        inputs.service_ready = true;
    }
    ElementTree build()
    {
        // Set on every build rather than in the constructor, so a List that was copied would still
        // build from its own rows and projects.
        inputs.rows = &rows;
        inputs.projects = &projects;
        inputs.marks = &marks;
        ElementTree tree;
        list_elements(tree, inputs);
        // The child lists that child_ids reads are asked for after this step, once the elements
        // are in the tree.
        tree.link_children();
        return tree;
    }
};

// A missing id is a reported failure, not a crash: EXPECT_NE lets the test go on, and the empty
// static element is what the caller then reads. The reference points into the tree, so it must not
// be used after the tree is gone.
const UiElement& find(const ElementTree& tree, const std::string& id)
{
    const UiElement* element = element_at(tree, element_index_by_id(tree, id));
    EXPECT_NE(element, nullptr) << id;
    static const UiElement none;
    return element == nullptr ? none : *element;
}

TEST(ListElementsTest, RowsWithTheirParts)
{
    List list;
    list.projects = {project("a", true, "http://a.localhost"), project("c", false)};
    // Row b has no project of that name. It gets no element, yet it still counts in the set, so c
    // is number 3 of 3 although it is the second child of the list.
    list.rows = {row("a", 60), row("b", 160), row("c", 370)};
    // Reaches from 90 to 110 across the view's top edge at 100, so part of it stays visible.
    list.rows[0].address = {10, 90, 200, 110};
    list.rows[0].badge_text = "On";
    list.rows[2].badge_kind = BadgeKind::download;
    list.rows[2].badge_text = "Needs download";
    list.inputs.context_row = "c";
    list.inputs.busy = {"c"};
    const ElementTree tree = list.build();

    EXPECT_EQ(tree.child_ids(-1), (std::vector<std::string>{"list"}));
    EXPECT_EQ(tree.child_ids(0), (std::vector<std::string>{"row/a", "row/c"}));
    const UiElement& a = find(tree, "row/a");
    // The name is made of the project's name, its state, the chips and the address. Row c has no
    // address, so its detail path stands there instead, and its download badge comes before the
    // chips.
    EXPECT_EQ(a.name, "a, on, PHP 8.3, http://a.localhost");
    EXPECT_EQ(a.help, "/home/u/a");
    EXPECT_EQ(a.position_in_set, 1);
    EXPECT_EQ(a.size_of_set, 3);
    EXPECT_EQ(a.selected, std::optional<bool>(false));
    EXPECT_EQ(a.rect, (Rect{0, 100, 300, 120}));  // cut by the list's top edge
    EXPECT_FALSE(a.offscreen);
    EXPECT_EQ(a.target, (window::access::ElementTarget{1, 0, "a"}));
    EXPECT_EQ(tree.child_ids(element_index_by_id(tree, "row/a")),
              (std::vector<std::string>{"row/a/switch", "row/a/address"}));
    const UiElement& a_switch = find(tree, "row/a/switch");
    EXPECT_EQ(a_switch.role, ElementRole::toggle_switch);
    EXPECT_EQ(a_switch.toggled, std::optional<bool>(true));
    EXPECT_EQ(a_switch.accelerator, "Space");
    EXPECT_TRUE(a_switch.offscreen);  // wholly above the list
    // The switch's bottom edge, 100, just touches the view's top. That counts as outside, and the
    // rectangle is then left uncut, unlike the row's.
    EXPECT_EQ(a_switch.rect, (Rect{250, 70, 290, 100}));
    EXPECT_EQ(find(tree, "row/a/address").name, "http://a.localhost");
    EXPECT_EQ(find(tree, "row/a/address").target, (window::access::ElementTarget{3, 0, "a"}));

    const UiElement& c = find(tree, "row/c");
    EXPECT_EQ(c.name, "c, off, Needs download, PHP 8.3, /home/u/c");
    EXPECT_EQ(c.position_in_set, 3);
    EXPECT_EQ(c.selected, std::optional<bool>(true));  // the context menu's row while none is selected
    EXPECT_FALSE(find(tree, "row/c/switch").enabled);  // busy
    const UiElement& download = find(tree, "row/c/download");
    EXPECT_EQ(download.name, "Needs download");
    EXPECT_FALSE(download.enabled);
    // The middle number is the index in rows, 2 for c, not its place among the elements.
    EXPECT_EQ(download.target, (window::access::ElementTarget{7, 2, "c"}));
    EXPECT_EQ(element_index_by_id(tree, "row/b"), -1);

    list.inputs.selected = "a";
    // Row a isn't busy, so a lost connection by itself is enough to disable its switch.
    list.inputs.connected = false;
    const ElementTree chosen = list.build();
    EXPECT_EQ(find(chosen, "row/a").selected, std::optional<bool>(true));
    EXPECT_EQ(find(chosen, "row/c").selected, std::optional<bool>(false));
    EXPECT_FALSE(find(chosen, "row/a/switch").enabled);
}

TEST(ListElementsTest, TextInPlaceOfRows)
{
    List list;
    EXPECT_EQ(find(list.build(), "list/empty").name, "No projects yet. Click + New project to add a folder.");
    // There is a project but no laid-out row, and a search text: the message now blames the search
    // instead of asking for a first project.
    list.projects = {project("a", true)};
    list.inputs.search_text = "abc";
    const ElementTree hidden = list.build();
    EXPECT_EQ(find(hidden, "list/empty").name, "No project matches “abc”");
    EXPECT_EQ(find(hidden, "list/empty").rect, list.inputs.view);
    list.inputs.service_ready = false;
    const ElementTree waiting = list.build();
    // While the service isn't ready the list stands alone, without even the text about an empty
    // list, because it isn't known yet whether there are projects.
    EXPECT_EQ(waiting.elements().size(), 1u);
    EXPECT_EQ(find(waiting, "list").name, "Projects");
}

}  // namespace
}  // namespace zephrakon::window
