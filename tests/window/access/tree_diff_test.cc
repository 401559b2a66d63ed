/*
 * Compares two versions of a window's tree and checks both the list of changes and the events
 * raised from that list. Cases edit a flat list of parts, which window_tree turns into a linked
 * tree; diff_element_trees compares it with the unedited one, and WindowAccess turns the result
 * into events on a recording sink. Both stages are written out as short text lines, so a failing
 * case shows which stage went wrong. Repeated ids and announcements have tests of their own.
 */
#include "window/access/tree_diff.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"
#include "window/access/window_access.h"

namespace zephrakon::window::access {
namespace {

UiElement made(std::string id, ElementRole role, std::string name = {})
{
    UiElement element;
    element.id = std::move(id);
    element.role = role;
    element.name = std::move(name);
    return element;
}

// The list of a small main window: a button, a list of two rows with switches, a footer, and an
// edit line for a secret. Each row may change it before it is linked.
ElementTree window_tree(const std::function<void(std::vector<std::pair<std::string, UiElement>>&)>& change = {})
{
    std::vector<std::pair<std::string, UiElement>> parts;  // (parent id, element)
    parts.emplace_back("", made("top/new", ElementRole::button, "New project"));
    parts.emplace_back("", made("list", ElementRole::list, "Projects"));
    parts.emplace_back("list", made("row/a", ElementRole::list_item, "a, off"));
    parts.emplace_back("row/a", made("row/a/switch", ElementRole::toggle_switch, "a"));
    parts.emplace_back("list", made("row/b", ElementRole::list_item, "b, off"));
    parts.emplace_back("row/b", made("row/b/switch", ElementRole::toggle_switch, "b"));
    parts.emplace_back("", made("footer", ElementRole::text, "1 running"));
    parts.emplace_back("", made("secret", ElementRole::edit_line, "Root password"));
    // These positions follow the order above: 2 and 4 are the rows, 3 and 5 their switches, 7 the
    // edit line. The cases below also erase, rotate and index by position, so a part inserted in
    // the middle shifts them too.
    parts[3].second.toggled = false;
    parts[5].second.toggled = false;
    parts[2].second.selected = false;
    parts[4].second.selected = false;
    parts[7].second.masked = true;
    parts[7].second.value = "";
    // The edit runs while parents are still named by id, so a case can erase or reorder parts
    // without repairing indexes. An empty function tests as false and leaves the tree as it is.
    if (change)
        change(parts);
    ElementTree tree;
    // A parent is looked up among the elements added so far and must come before its children. One
    // that is not found gives -1, which would quietly put the child at the top level.
    for (auto& [parent, element] : parts)
        tree.add(parent.empty() ? -1 : element_index_by_id(tree, parent), element);
    // The focus is the same id in both trees, even where row/a has been removed, so the removal
    // case expects no focus change.
    tree.focused_id = "row/a";
    tree.link_children();
    return tree;
}

// Looks a part up by id, so that cases need not count positions. It throws on an unknown id, since
// a misspelt one would otherwise leave the case testing nothing.
UiElement& part(std::vector<std::pair<std::string, UiElement>>& parts, const std::string& id)
{
    for (auto& entry : parts) {
        if (entry.second.id == id)
            return entry.second;
    }
    throw std::logic_error("no part " + id);
}

// Writes a change as one line, such as "children [list] -row/a@0 +row/a@1". The kind's number
// picks the word, so the array must keep the order of the enumerators.
std::string describe(const ElementChange& change)
{
    const char* kinds[] = {"focus", "name", "toggle", "selection", "value", "enabled", "children"};
    std::string line = std::string(kinds[static_cast<int>(change.kind)]) + " [" + change.id + "]";
    for (const ChildChange& child : change.children)
        line += (child.edit == ChildEdit::added ? " +" : " -") + child.id + "@" + std::to_string(child.index);
    return line;
}

using Parts = std::vector<std::pair<std::string, UiElement>>;

TEST(TreeDiffTest, EachDifferenceGivesItsEventsOnce)
{
    const struct {
        const char* name;
        // Edits the parts before the tree is built, for changes to elements or their order.
        std::function<void(Parts&)> change;
        // Edits the finished tree, for what belongs to no element, such as the focus.
        std::function<void(ElementTree&)> change_tree;
        std::vector<std::string> changes;
        std::vector<std::string> events;
    } rows[] = {
        {"the same tree", {}, {}, {}, {}},
        {"a row added at the end of the list",
         [](Parts& p) {
             // The new row is reported at index 2, after row/a and row/b. Its switch gets no entry
             // of its own, because it arrives inside a row that is itself new.
             p.emplace_back("list", made("row/c", ElementRole::list_item, "c, on"));
             p.emplace_back("row/c", made("row/c/switch", ElementRole::toggle_switch, "c"));
         },
         {},
         {"children [list] +row/c@2"},
         {"added [list] row/c at 2"}},
        {"a row removed",
         [](Parts& p) { p.erase(p.begin() + 2, p.begin() + 4); },
         {},
         {"children [list] -row/a@0"},
         {"removed [list] row/a at 0"}},
        {"a new top-level element",
         [](Parts& p) {
             // The empty id stands for the top level, which already holds top/new, list, footer
             // and secret, so the toast lands at index 4.
             p.emplace_back("", made("toast", ElementRole::group, "Message"));
             p.emplace_back("toast", made("toast/text", ElementRole::text, "Saved"));
         },
         {},
         {"children [] +toast@4"},
         {"added [] toast at 4"}},
        {"a switch turned on and renamed",
         [](Parts& p) {
             // The toggle is changed first here, yet the name is expected first: the order of
             // kinds within one element comes from the diff.
             part(p, "row/a/switch").toggled = true;
             part(p, "row/a/switch").name = "a!";
         },
         {},
         {"name [row/a/switch]", "toggle [row/a/switch]"},
         {"name [row/a/switch] \"a!\"", "toggle [row/a/switch] on"}},
        {"a toggle state appears, off",
         [](Parts& p) { part(p, "top/new").toggled = false; },
         {},
         {"toggle [top/new]"},
         {"toggle [top/new] off"}},
        {"a row selected and a button disabled",
         [](Parts& p) {
             // The changes come out in tree order, so top/new precedes row/b although this case
             // edits it second.
             part(p, "row/b").selected = true;
             part(p, "top/new").enabled = false;
         },
         {},
         {"enabled [top/new]", "selection [row/b]"},
         {"enabled [top/new] off", "selection [row/b] on"}},
        {"two rows trade places",
         [](Parts& p) { std::rotate(p.begin() + 2, p.begin() + 4, p.begin() + 6); },
         {},
         {"children [list] -row/a@0 +row/a@1"},
         {"removed [list] row/a at 0", "added [list] row/a at 1"}},
        {"an element moved to another parent",
         [](Parts& p) { p[6].first = "list"; },
         {},
         {"children [] -footer@2", "children [list] +footer@2"},
         {"removed [] footer at 2", "added [list] footer at 2"}},
        {"the focus moves", {}, [](ElementTree& t) { t.focused_id = "row/b"; }, {"focus [row/b]"}, {"focus [row/b]"}},
        // Raised too: the element that had it is told it lost it.
        {"the focus leaves every element",
         {},
         [](ElementTree& t) { t.focused_id.clear(); },
         {"focus []"},
         {"focus []"}},
        {"a masked field's value changes", [](Parts& p) { part(p, "secret").value = "x"; }, {}, {"value [secret]"}, {}},
        {"a rectangle, a help text, a role and an offscreen flag change",
         [](Parts& p) {
             // None of these four differences is reported, so someone relying on events would not
             // hear of them.
             part(p, "row/a").rect = {1, 2, 3, 4};
             part(p, "row/a").help = "help";
             part(p, "footer").role = ElementRole::group;
             part(p, "row/b").offscreen = true;
         },
         {},
         {},
         {}},
    };
    const ElementTree old_tree = window_tree();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeAccessWindow window;
        window.tree = window_tree(row.change);
        if (row.change_tree)
            row.change_tree(window.tree);
        std::vector<std::string> changes;
        // The edited tree is the new side. The changes carry ids, kinds and child edits but no
        // texts, so the window must still hold this tree when they are raised.
        const auto found = diff_element_trees(old_tree, window.tree);
        for (const ElementChange& change : found)
            changes.push_back(describe(change));
        // When the rows trade places, the rotation puts row/b and its switch ahead of row/a. The
        // expected edits take row/a out at 0 and put it back at 1, leaving row/b unmentioned.
        EXPECT_EQ(changes, row.changes);

        RecordingEvents events;
        WindowAccess access;
        access.attach(&window, &events);
        // Asking for the root comes before raising, because until then changes are dropped and the
        // event list would be empty in all cases.
        ASSERT_TRUE(access.root().has_value());
        access.raise_changes(found);
        // The two lists can differ: a changed masked value is found as a change but raises no
        // event, so its text does not leave the window.
        EXPECT_EQ(events.lines, row.events);
    }
}

TEST(TreeDiffTest, AnIdUsedTwiceComparesAgainstItsFirst)
{
    ElementTree old_tree;
    old_tree.add(-1, made("x", ElementRole::text, "first"));
    old_tree.add(-1, made("x", ElementRole::text, "second"));
    old_tree.link_children();
    ElementTree new_tree;
    new_tree.add(-1, made("x", ElementRole::text, "second"));
    new_tree.add(-1, made("x", ElementRole::text, "second"));
    new_tree.link_children();
    // Both new elements are compared with the first old "x", whose name was "first". The second
    // one is therefore reported too, although the old element in its own place had the same name.
    const auto changes = diff_element_trees(old_tree, new_tree);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(describe(changes[0]), "name [x]");
    EXPECT_EQ(describe(changes[1]), "name [x]");
}

TEST(TreeDiffTest, AnnouncementsAreNewOncePerIdAndText)
{
    ElementTree old_tree;
    old_tree.announcements = {{"step", "Choose a template", false}, {"list", "3 projects", false}};
    ElementTree new_tree;
    new_tree.announcements = {{"step", "Choose a template", false},
                              {"other", "Choose a template", false},
                              {"list", "4 projects", true},
                              {"empty", "", true}};
    // "step" is unchanged and drops out. "other" repeats its text under a new id, and "list" has a
    // new text, so both are kept in tree order. "empty" has a new id but nothing to say and is
    // left out.
    const std::vector<Announcement> expected{{"other", "Choose a template", false}, {"list", "4 projects", true}};
    EXPECT_EQ(new_announcements(old_tree, new_tree), expected);
    EXPECT_TRUE(new_announcements(new_tree, new_tree).empty());
}

}  // namespace
}  // namespace zephrakon::window::access
