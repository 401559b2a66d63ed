/*
 * Drives the element and root providers over a fake window whose element tree is built anew for
 * each test. An AccessElement is made from a bridge and an id, and its answers follow the window's
 * present state, so tests flip flags on the window between calls and expect the next answer to
 * change. Reading calls return a status with a value. Acting calls return a status and leave their
 * request in `window.actions` or `window.scrolls`, which are compared whole and in order, so a
 * request too many fails as well.
 */
#include "window/access/access_element.h"

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"
#include "window/access/window_access.h"

namespace zephrakon::window::access {
namespace {

// Fields not set here keep their defaults: enabled, but with no rectangle, no toggle state and no
// selection state. A test element therefore offers only what is added to it afterwards.
UiElement made(std::string id, ElementRole role, std::string name = {})
{
    UiElement element;
    element.id = std::move(id);
    element.role = role;
    element.name = std::move(name);
    return element;
}

// A window of every kind of element the providers tell apart.
class AccessElementTest : public testing::Test {
protected:
    // The expected values of all tests below come from this tree, so a change here reaches far. A
    // parent index of -1 puts an element at the top level, and seven elements are there.
    AccessElementTest()
    {
        ElementTree& tree = window.tree;
        UiElement button = made("top/new", ElementRole::button, "New project");
        button.invokable = true;
        button.focusable = true;
        button.accelerator = "Ctrl+N";
        button.rect = {10, 5, 110, 45};
        tree.add(-1, button);
        UiElement off = made("top/off", ElementRole::button, "Disabled");
        // Invokable but disabled: invoke has to fail because of the state and not because the
        // element doesn't offer it.
        off.invokable = true;
        off.enabled = false;
        tree.add(-1, off);
        UiElement list = made("list", ElementRole::list, "Projects");
        list.rect = {0, 50, 300, 400};
        // Only vertical scrolling is described, so calls that move the list sideways are
        // unsupported.
        list.vertical_scroll_percent = 0.0;
        list.vertical_view_size = 40.0;
        list.scrollable = true;
        list.selection_required = true;
        // add returns the index of the new element, which its children need as their parent.
        const std::int32_t list_index = tree.add(-1, list);
        std::int32_t position = 0;
        for (const char* name : {"a", "b", "c"}) {
            UiElement row = made(std::string("row/") + name, ElementRole::list_item, name);
            // Exactly one row is selected, and a different one is offscreen, so the two states
            // can't be mistaken for each other.
            row.selected = std::string(name) == "b";
            // Counted from 1, so row b is 2 of 3.
            row.position_in_set = ++position;
            row.size_of_set = 3;
            row.offscreen = std::string(name) == "c";
            // The three rows share one rectangle. A point in it has to pass over c, which is
            // offscreen, and goes to b rather than to a, which was added earlier.
            row.rect = {0, 50, 300, 90};
            const std::int32_t row_index = tree.add(list_index, row);
            UiElement toggle = made(std::string("row/") + name + "/switch", ElementRole::toggle_switch, name);
            // Each switch has a toggle state, on for a and off for b and c. The top buttons have
            // none, which is why toggle is unsupported there.
            toggle.toggled = std::string(name) == "a";
            toggle.role_text = "toggle switch";
            toggle.rect = {250, 55, 290, 85};
            // A switch follows its row, so row/c/switch is offscreen too and refuses to toggle.
            toggle.offscreen = row.offscreen;
            tree.add(row_index, toggle);
        }
        UiElement choice = made("field/php", ElementRole::combo_box, "PHP");
        choice.value = "8.3";
        choice.expandable = true;
        tree.add(-1, choice);
        UiElement secret = made("db/root", ElementRole::edit_line, "Root password");
        secret.masked = true;
        secret.value = "hunter2";  // a careless builder: the providers still keep it in
        tree.add(-1, secret);
        UiElement heading = made("heading", ElementRole::text, "");
        // Above the highest level that can be reported, to show that the answer is capped.
        heading.heading_level = 12;
        tree.add(-1, heading);
        UiElement progress = made("progress", ElementRole::progress_bar, "Download");
        // Beyond the full range of 0 to 1, to show that the reported percentage stops at 100.
        progress.range_value = 1.5;
        tree.add(-1, progress);
        tree.focused_id = "top/new";
        // Parent and child links are made for the elements present, so this comes after the last
        // add and before anything navigates.
        tree.link_children();
        access.attach(&window, &events);
        root = *access.root();
    }

    // Doesn't look the id up. A handle for an id that isn't in the tree can be made, and its calls
    // then answer element_not_available.
    AccessElement element(const std::string& id) { return AccessElement(access.bridge(), id); }

    // `access` is given pointers to `window` and `events`. Declared after them, it is destroyed
    // before them.
    FakeAccessWindow window;
    RecordingEvents events;
    WindowAccess access;
    // Optional because it can be filled only in the constructor's body, after attach.
    std::optional<AccessRootProvider> root;
};

TEST_F(AccessElementTest, Properties)
{
    // std::monostate stands for a property the element doesn't have. Numbers are written as
    // std::int32_t so that they pick the intended alternative of the value. A button and a switch
    // both answer 50000; only the type text tells them apart.
    const struct {
        const char* name;
        const char* id;
        AccessProperty property;
        AccessValue expected;
    } rows[] = {
        {"a button's type", "top/new", AccessProperty::control_type, std::int32_t{50000}},
        {"a switch is a button", "row/a/switch", AccessProperty::control_type, std::int32_t{50000}},
        {"a switch's own type text", "row/a/switch", AccessProperty::localized_control_type,
         std::string("toggle switch")},
        {"no type text", "top/new", AccessProperty::localized_control_type, std::monostate{}},
        {"name", "top/new", AccessProperty::name, std::string("New project")},
        {"an empty name is empty", "heading", AccessProperty::name, std::monostate{}},
        {"accelerator", "top/new", AccessProperty::accelerator_key, std::string("Ctrl+N")},
        {"focused", "top/new", AccessProperty::has_keyboard_focus, true},
        {"not focused", "list", AccessProperty::has_keyboard_focus, false},
        {"focusable", "top/new", AccessProperty::is_keyboard_focusable, true},
        {"disabled", "top/off", AccessProperty::is_enabled, false},
        {"automation id", "row/b", AccessProperty::automation_id, std::string("row/b")},
        {"offscreen", "row/c", AccessProperty::is_offscreen, true},
        {"password", "db/root", AccessProperty::is_password, true},
        {"a masked field is named by its label", "db/root", AccessProperty::name, std::string("Root password")},
        {"description", "list", AccessProperty::provider_description, std::string("Zephrakon")},
        {"position", "row/b", AccessProperty::position_in_set, std::int32_t{2}},
        {"set size", "row/b", AccessProperty::size_of_set, std::int32_t{3}},
        {"no position", "top/new", AccessProperty::position_in_set, std::monostate{}},
        {"heading level above 9", "heading", AccessProperty::heading_level, std::int32_t{80059}},
        {"no heading level", "top/new", AccessProperty::heading_level, std::monostate{}},
        {"a combo box", "field/php", AccessProperty::control_type, std::int32_t{50003}},
        {"a progress bar", "progress", AccessProperty::control_type, std::int32_t{50012}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto answer = element(row.id).property(row.property);
        // A property without a value is still a successful answer; only an element that can't be
        // found changes the status.
        EXPECT_EQ(answer.status, AccessStatus::ok);
        EXPECT_EQ(answer.value, row.expected);
    }
    EXPECT_EQ(element("gone").property(AccessProperty::name).status, AccessStatus::element_not_available);
    // Without a tree, an element that was there before answers like one that never existed.
    window.has_tree = false;
    EXPECT_EQ(element("top/new").property(AccessProperty::name).status, AccessStatus::element_not_available);
    // The tree comes back first, so that the next answers depend on the window's focus alone.
    window.has_tree = true;
    // The tree still names top/new as focused, but an element has the keyboard focus only while
    // its window does.
    window.focused = false;
    EXPECT_EQ(element("top/new").property(AccessProperty::has_keyboard_focus).value, AccessValue{false});
    EXPECT_EQ(root->focus().value, nullptr);
}

TEST_F(AccessElementTest, Patterns)
{
    // The patterns follow from the element's fields as well as its role: top/new has no toggle
    // state and no value, so it offers neither pattern.
    const struct {
        const char* id;
        AccessPattern pattern;
        bool expected;
    } rows[] = {
        {"top/new", AccessPattern::invoke, true},
        {"top/new", AccessPattern::value, false},
        {"top/new", AccessPattern::toggle, false},
        {"row/a/switch", AccessPattern::toggle, true},
        {"list", AccessPattern::selection, true},
        {"row/a", AccessPattern::selection, false},
        {"row/a", AccessPattern::selection_item, true},
        {"field/php", AccessPattern::value, true},
        {"field/php", AccessPattern::expand_collapse, true},
        {"db/root", AccessPattern::value, true},
        {"progress", AccessPattern::range_value, true},
        {"list", AccessPattern::scroll, true},
        {"top/new", AccessPattern::scroll_item, false},
    };
    for (const auto& row : rows) {
        // These rows have no name, so a failure is traced by the id and the pattern's number.
        SCOPED_TRACE(std::string(row.id) + " " + std::to_string(static_cast<int>(row.pattern)));
        EXPECT_EQ(element(row.id).has_pattern(row.pattern).value, row.expected);
    }
}

TEST_F(AccessElementTest, ActingCallsQueueOnlyWhatTheElementOffers)
{
    // The acting calls without arguments share one signature, so a member pointer lets one table
    // cover them. Hidden elements differ by call: a switch that is offscreen refuses to toggle,
    // while a row that is offscreen can still be selected.
    const struct {
        const char* name;
        const char* id;
        AccessStatus (AccessElement::*call)() const;
        AccessStatus expected;
    } rows[] = {
        {"invoke a button", "top/new", &AccessElement::invoke, AccessStatus::ok},
        {"invoke a disabled button", "top/off", &AccessElement::invoke, AccessStatus::element_not_enabled},
        {"invoke what doesn't invoke", "list", &AccessElement::invoke, AccessStatus::unsupported},
        {"toggle a switch", "row/a/switch", &AccessElement::toggle, AccessStatus::ok},
        {"toggle a hidden switch", "row/c/switch", &AccessElement::toggle, AccessStatus::element_offscreen},
        {"toggle a button", "top/new", &AccessElement::toggle, AccessStatus::unsupported},
        {"expand a choice", "field/php", &AccessElement::expand, AccessStatus::ok},
        {"expand a button", "top/new", &AccessElement::expand, AccessStatus::unsupported},
        {"select a hidden row", "row/c", &AccessElement::select, AccessStatus::ok},
        {"select a button", "top/new", &AccessElement::select, AccessStatus::unsupported},
        {"invoke what went", "gone", &AccessElement::invoke, AccessStatus::element_not_available},
        {"collapse does nothing", "field/php", &AccessElement::collapse, AccessStatus::ok},
        {"remove from selection", "row/b", &AccessElement::remove_from_selection, AccessStatus::unsupported},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((element(row.id).*row.call)(), row.expected);
    }
    // Five rows answer ok but only four requests are here: collapse succeeds without queueing
    // anything. Refused calls leave no trace either.
    const std::vector<std::pair<std::string, ElementAction>> queued{{"top/new", ElementAction::invoke},
                                                                    {"row/a/switch", ElementAction::toggle},
                                                                    {"field/php", ElementAction::expand},
                                                                    {"row/c", ElementAction::select}};
    EXPECT_EQ(window.actions, queued);
}

TEST_F(AccessElementTest, WhileAModalDialogIsOverTheWindowNoActingCallQueues)
{
    // Stands for the modal dialog: the window is there and readable but takes no requests.
    window.taking_actions = false;
    // Each of these calls is accepted on the same element while the window takes actions, so the
    // refusal below can come only from the flag.
    const struct {
        const char* name;
        const char* id;
        AccessStatus (AccessElement::*call)() const;
    } rows[] = {
        {"invoke", "top/new", &AccessElement::invoke},   {"toggle", "row/a/switch", &AccessElement::toggle},
        {"expand", "field/php", &AccessElement::expand}, {"select", "row/c", &AccessElement::select},
        {"focus", "top/new", &AccessElement::set_focus},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ((element(row.id).*row.call)(), AccessStatus::element_not_enabled);
    }
    // The status alone isn't enough: a request queued now could run once the dialog closes.
    EXPECT_TRUE(window.actions.empty());
    EXPECT_TRUE(element("row/a/switch").toggle_on().value) << "reading calls still answer";
}

TEST_F(AccessElementTest, FocusAndScrolling)
{
    EXPECT_EQ(element("list").set_focus(), AccessStatus::ok);  // not focusable: nothing queued
    EXPECT_EQ(element("top/new").set_focus(), AccessStatus::ok);
    // A disabled element can still be brought into view.
    EXPECT_EQ(element("top/off").scroll_into_view(), AccessStatus::ok);
    // A small vertical step becomes the list's scroll_line_down action.
    EXPECT_EQ(element("list").scroll(ScrollAmount::no_amount, ScrollAmount::small_increment), AccessStatus::ok);
    // No movement on either axis is a valid request that does nothing, so it succeeds and queues
    // nothing.
    EXPECT_EQ(element("list").scroll(ScrollAmount::no_amount, ScrollAmount::no_amount), AccessStatus::ok);
    EXPECT_EQ(element("list").scroll(ScrollAmount::small_increment, ScrollAmount::no_amount),
              AccessStatus::unsupported);
    EXPECT_EQ(element("top/new").scroll(ScrollAmount::no_amount, ScrollAmount::large_increment),
              AccessStatus::unsupported);
    // -1 leaves an axis as it is; other values have to be percentages. 150 is out of range, which
    // makes this an invalid argument even though the list can scroll vertically.
    EXPECT_EQ(element("list").set_scroll_percent(-1.0, 150.0), AccessStatus::invalid_argument);
    // 20 is a valid percentage, but the list doesn't scroll horizontally, so the whole call is
    // refused and its vertical 50 isn't recorded.
    EXPECT_EQ(element("list").set_scroll_percent(20.0, 50.0), AccessStatus::unsupported);
    EXPECT_EQ(element("top/new").set_scroll_percent(-1.0, 50.0), AccessStatus::unsupported);
    // Both axes left as they are: accepted, with nothing to record.
    EXPECT_EQ(element("list").set_scroll_percent(-1.0, -1.0), AccessStatus::ok);
    EXPECT_EQ(element("list").set_scroll_percent(-1.0, 50.0), AccessStatus::ok);
    const std::vector<std::pair<std::string, ElementAction>> queued{{"top/new", ElementAction::focus},
                                                                    {"top/off", ElementAction::scroll_into_view},
                                                                    {"list", ElementAction::scroll_line_down}};
    EXPECT_EQ(window.actions, queued);
    // Positions are recorded apart from the actions, and only the last of the five calls leaves
    // one.
    EXPECT_EQ(window.scrolls, (std::vector<std::pair<std::string, double>>{{"list", 50.0}}));
    // Still the tree's value: the accepted request for 50 was only noted, and the percentage
    // changes when the window supplies a new one.
    EXPECT_EQ(element("list").vertical_scroll_percent().value, 0.0);
    // -1 is also the answer for an element that doesn't scroll.
    EXPECT_EQ(element("top/new").vertical_scroll_percent().value, -1.0);
    EXPECT_EQ(element("list").vertical_view_size().value, 40.0);
    EXPECT_TRUE(element("list").vertically_scrollable().value);
}

TEST_F(AccessElementTest, ValuesStatesAndSelection)
{
    EXPECT_EQ(element("field/php").value().value, "8.3");
    // text is the value where the element has one and the name otherwise, as the button below
    // shows.
    EXPECT_EQ(element("field/php").text().value, "8.3");
    EXPECT_EQ(element("top/new").text().value, "New project");
    // Both ways to the content have to hold back the password the fixture set. text doesn't fall
    // back to the label either.
    EXPECT_EQ(element("db/root").value().value, "");
    EXPECT_EQ(element("db/root").text().value, "");
    // The value can be read but not written through this interface.
    EXPECT_EQ(element("field/php").set_value("8.2"), AccessStatus::unsupported);
    // 1.5 would be 150 percent and is held at 100.
    EXPECT_EQ(element("progress").range_value().value, 100.0);
    EXPECT_TRUE(element("row/a/switch").toggle_on().value);
    EXPECT_FALSE(element("row/b/switch").toggle_on().value);
    EXPECT_TRUE(element("row/b").is_selected().value);

    // The states are compared as a whole, so a flag not named here has to be off: row c isn't
    // selected, focusable or checkable.
    ElementStates expected;
    expected.enabled = expected.selectable = expected.offscreen = true;
    EXPECT_EQ(element("row/c").states().value, expected);
    // Cleared first, or the flags of the previous element would carry over.
    expected = {};
    expected.enabled = expected.focusable = expected.focused = true;
    EXPECT_EQ(element("top/new").states().value, expected);
    expected = {};
    expected.enabled = expected.checkable = expected.checked = true;
    EXPECT_EQ(element("row/a/switch").states().value, expected);

    const auto chosen = element("list").selection().value;
    // Stops the test before chosen[0] is read from an empty list.
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0]->id(), "row/b");
    EXPECT_TRUE(element("list").is_selection_required().value);
    // The requirement belongs to the list; a row inside it doesn't repeat it.
    EXPECT_FALSE(element("row/b").is_selection_required().value);
    // Found through the row's parent; an element outside a selection list gets null, as the button
    // below does.
    EXPECT_EQ(element("row/b").selection_container().value->id(), "list");
    EXPECT_EQ(element("top/new").selection_container().value, nullptr);
}

TEST_F(AccessElementTest, Navigation)
{
    // Writes a missing target as "-", so an absent neighbour can be compared like an id and null
    // is never dereferenced.
    const auto id_of = [](const NavigationTarget& target) { return target.element ? target.element->id() : "-"; };
    EXPECT_EQ(id_of(element("list").navigate(NavigateDirection::first_child).value), "row/a");
    EXPECT_EQ(id_of(element("list").navigate(NavigateDirection::last_child).value), "row/c");
    EXPECT_EQ(id_of(element("row/b").navigate(NavigateDirection::next_sibling).value), "row/c");
    EXPECT_EQ(id_of(element("row/b").navigate(NavigateDirection::previous_sibling).value), "row/a");
    // The last row has no next one; navigation doesn't wrap around to the first.
    EXPECT_EQ(id_of(element("row/c").navigate(NavigateDirection::next_sibling).value), "-");
    EXPECT_EQ(id_of(element("row/b/switch").navigate(NavigateDirection::parent).value), "row/b");
    // A top-level element's parent is the window's root, which has no element id, so the target
    // says so with its own flag.
    EXPECT_TRUE(element("list").navigate(NavigateDirection::parent).value.root);

    EXPECT_EQ(root->navigate(NavigateDirection::first_child).value->id(), "top/new");
    EXPECT_EQ(root->navigate(NavigateDirection::last_child).value->id(), "progress");
    // The root answers null for its parent and siblings, as its own tree has nothing above or
    // beside it.
    EXPECT_EQ(root->navigate(NavigateDirection::parent).value, nullptr);
    EXPECT_EQ(root->navigate(NavigateDirection::next_sibling).value, nullptr);
    // Only the top level counts: the rows and switches are reached through the list.
    EXPECT_EQ(root->children().value.size(), 7u);
    EXPECT_EQ(root->focus().value->id(), "top/new");

    // The switch sits inside its row inside the list: the deepest wins; offscreen rows never do.
    EXPECT_EQ(root->element_from_point(260, 60).value->id(), "row/b/switch");
    // x = 20 lies left of the switch, which starts at 250, so the row itself is hit.
    EXPECT_EQ(root->element_from_point(20, 60).value->id(), "row/b");
    // The rows end at y = 90 and the list at 400, so at 300 only the list is left.
    EXPECT_EQ(root->element_from_point(20, 300).value->id(), "list");
    EXPECT_EQ(root->element_from_point(900, 900).value, nullptr);

    EXPECT_EQ(element("top/new").bounding_rectangle().value, (window::Rect{10, 5, 110, 45}));
    // An element without a rectangle still answers, with an empty one.
    EXPECT_EQ(element("top/off").bounding_rectangle().value, window::Rect{});
    const auto first = element("row/a").runtime_id().value;
    EXPECT_EQ(first[0], 3);
    // Each call goes through a new handle, so the runtime id has to belong to the element and not
    // to the object that asks.
    EXPECT_EQ(element("row/a").runtime_id().value, first);
    // The second number is the part that tells elements apart.
    EXPECT_NE(element("row/b").runtime_id().value[1], first[1]);
}

}  // namespace
}  // namespace zephrakon::window::access
