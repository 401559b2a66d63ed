/*
 * Checks the link that joins WindowAccess to a platform's accessibility surface, in both
 * directions. Inwards, children, parent and node translate the window's element tree into the
 * platform's terms, and act queues a request on the window. Outwards, changes and announcements
 * raised on WindowAccess pass through the link to the surface. A fake window supplies the tree,
 * and a recording surface turns each event into a line of text, so events are compared together
 * with their order.
 */
#include "window/access/access_platform_link.h"

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"

namespace zephrakon::window::access {
namespace {

using platform::AccessibleRole;

// A platform side that writes each call as one line.
class RecordingSurface final : public platform::AccessibleSurface {
public:
    // Writes into the caller's list and not one of its own, because the surface is handed over to
    // the link and the test still has to read the lines.
    explicit RecordingSurface(std::vector<std::string>& lines)
        : lines_(lines)
    {
    }
    // Reports a client at all times, so no event can be held back for want of one.
    bool clients_listening() const override { return true; }
    void focus_changed(std::string_view id) override { note("focus " + std::string(id)); }
    void state_changed(std::string_view id, platform::AccessibleState state, bool on) override
    {
        // Indexed by the state's number, so the names have to stay in the order of
        // AccessibleState, and a new state needs a name here.
        const char* names[] = {"checked", "selected", "enabled"};
        note(std::string(names[static_cast<int>(state)]) + " " + std::string(id) + (on ? " on" : " off"));
    }
    void name_changed(std::string_view id) override { note("name " + std::string(id)); }
    void value_changed(std::string_view id) override { note("value " + std::string(id)); }
    void child_removed(std::string_view parent, std::int32_t index, std::string_view child) override
    {
        // The parent stands in brackets because the root's id is empty: it then shows as [] and
        // not as a gap.
        note("removed " + std::string(child) + " from [" + std::string(parent) + "] at " + std::to_string(index));
    }
    void child_added(std::string_view parent, std::int32_t index, std::string_view child) override
    {
        note("added " + std::string(child) + " to [" + std::string(parent) + "] at " + std::to_string(index));
    }
    void announce(std::string_view text, bool important) override
    {
        note("say " + std::string(text) + (important ? " important" : ""));
    }

private:
    void note(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string>& lines_;
};

UiElement element(std::string id, ElementRole role, std::string name)
{
    UiElement made;
    made.id = std::move(id);
    made.role = role;
    made.name = std::move(name);
    return made;
}

// Wires the parts as in a running window: the link reads from `access` and also receives its
// events. It is built from `access` and so has to be declared after it.
struct Linked {
    FakeAccessWindow window;
    WindowAccess access;
    AccessPlatformLink link{access};
    std::vector<std::string> lines;
    Linked()
    {
        // The link takes the place of the event receiver here, so whatever `access` raises arrives
        // there first.
        access.attach(&window, &link);
        // The link owns the surface from here on; the test sees only `lines`.
        link.set_surface(std::make_unique<RecordingSurface>(lines));
    }
};

TEST(AccessPlatformLinkTest, RolesMapOneToOne)
{
    struct Row {
        const char* name;
        UiElement element;
        // Passed separately because the element alone doesn't tell: a list is a plain list, or a
        // list box if its children can be selected.
        bool selectable_children;
        AccessibleRole expected;
    };
    // The role stays text; the heading level alone turns a label into a heading.
    UiElement heading = element("h", ElementRole::text, "Projects");
    heading.heading_level = 2;
    UiElement masked = element("p", ElementRole::edit_line, "Password");
    // Here too the role is unchanged, and the flag makes an entry a password field.
    masked.masked = true;
    const std::vector<Row> rows{
        {"pane", element("a", ElementRole::pane, ""), false, AccessibleRole::panel},
        {"group", element("a", ElementRole::group, ""), false, AccessibleRole::grouping},
        {"text", element("a", ElementRole::text, ""), false, AccessibleRole::label},
        {"heading", heading, false, AccessibleRole::heading},
        {"button", element("a", ElementRole::button, ""), false, AccessibleRole::push_button},
        {"switch", element("a", ElementRole::toggle_switch, ""), false, AccessibleRole::toggle_button},
        {"hyperlink", element("a", ElementRole::hyperlink, ""), false, AccessibleRole::link},
        {"plain list", element("a", ElementRole::list, ""), false, AccessibleRole::list},
        {"list with selection", element("a", ElementRole::list, ""), true, AccessibleRole::list_box},
        {"list item", element("a", ElementRole::list_item, ""), false, AccessibleRole::list_item},
        {"tab list", element("a", ElementRole::tab_list, ""), true, AccessibleRole::page_tab_list},
        {"tab item", element("a", ElementRole::tab_item, ""), false, AccessibleRole::page_tab},
        {"combo box", element("a", ElementRole::combo_box, ""), false, AccessibleRole::combo_box},
        {"edit line", element("a", ElementRole::edit_line, ""), false, AccessibleRole::entry},
        {"masked edit line", masked, false, AccessibleRole::password_text},
        {"check box", element("a", ElementRole::check_box, ""), false, AccessibleRole::check_box},
        {"radio button", element("a", ElementRole::radio_button, ""), false, AccessibleRole::radio_button},
        {"progress bar", element("a", ElementRole::progress_bar, ""), false, AccessibleRole::progress_bar},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(platform_role(row.element, row.selectable_children), row.expected);
    }
}

TEST(AccessPlatformLinkTest, NodesCarryTheProvidersAnswersAndNoSecret)
{
    Linked linked;
    ElementTree& tree = linked.window.tree;
    UiElement list = element("list", ElementRole::list, "Sites");
    list.rect = {10, 20, 110, 80};
    const std::int32_t at = tree.add(-1, list);
    UiElement row = element("list/a", ElementRole::list_item, "a");
    // A row with a selection state makes its list a selection container, which is why the list is
    // expected as a list box below.
    row.selected = true;
    row.position_in_set = 1;
    row.size_of_set = 1;
    tree.add(at, row);
    UiElement secret = element("password", ElementRole::edit_line, "Password");
    secret.masked = true;
    secret.value = "hunter2";
    tree.add(-1, secret);
    UiElement progress = element("progress", ElementRole::progress_bar, "Download");
    progress.range_value = 0.25;
    tree.add(-1, progress);
    UiElement line = element("search", ElementRole::edit_line, "Search");
    line.value = "blog";
    tree.add(-1, line);
    tree.link_children();

    // The empty id stands for the root. Children come in the order they were added.
    EXPECT_EQ(linked.link.children(""), (std::vector<std::string>{"list", "password", "progress", "search"}));
    EXPECT_EQ(linked.link.children("list"), std::vector<std::string>{"list/a"});
    // An unknown id gives an empty list, the same as an element without children; parent and node
    // below do tell the two apart.
    EXPECT_TRUE(linked.link.children("gone").empty());
    EXPECT_EQ(linked.link.parent("list/a"), "list");
    // An empty string means that the parent is the root, no value that the element doesn't exist.
    EXPECT_EQ(linked.link.parent("list"), "");
    EXPECT_EQ(linked.link.parent("gone"), std::nullopt);

    auto listed = linked.link.node("list");
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->role, AccessibleRole::list_box);
    EXPECT_TRUE(listed->selection_container);
    // The window keeps edges, the platform takes a position and a size: left 10 to right 110 is a
    // width of 100, top 20 to bottom 80 a height of 60.
    EXPECT_EQ(listed->rect, (platform::PixelRect{10, 20, 100, 60}));
    auto selected = linked.link.node("list/a");
    ASSERT_TRUE(selected);
    EXPECT_TRUE(selected->selectable && selected->selected);
    EXPECT_EQ(selected->size_of_set, 1);

    auto masked = linked.link.node("password");
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->role, AccessibleRole::password_text);
    EXPECT_EQ(masked->name, "Password");
    // The label is passed on but the text is left out altogether, although the element holds one.
    EXPECT_EQ(masked->text, std::nullopt);

    auto bar = linked.link.node("progress");
    ASSERT_TRUE(bar && bar->range_value);
    // The element counts from 0 to 1 and the node in percent, so 0.25 becomes 25.
    EXPECT_DOUBLE_EQ(*bar->range_value, 25.0);
    auto search = linked.link.node("search");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->text, "blog");
    // Clients can read the text but are told that they can't change it.
    EXPECT_TRUE(search->read_only);
    EXPECT_EQ(linked.link.node("gone"), std::nullopt);
}

TEST(AccessPlatformLinkTest, ActionsQueueOnTheWindowAndEventsReachTheSurface)
{
    Linked linked;
    UiElement toggle = element("wifi", ElementRole::toggle_switch, "Wi-Fi");
    // Off is a state, not the lack of one: with no value here the element wouldn't offer toggle at
    // all.
    toggle.toggled = false;
    linked.window.tree.add(-1, toggle);
    linked.window.tree.link_children();
    EXPECT_TRUE(linked.link.act("wifi", platform::AccessibleAction::toggle));
    // A switch that isn't marked invokable takes no click. The refusal queues nothing, so one
    // action is left below.
    EXPECT_FALSE(linked.link.act("wifi", platform::AccessibleAction::click));
    ASSERT_EQ(linked.window.actions.size(), 1u);
    EXPECT_EQ(linked.window.actions[0], std::make_pair(std::string("wifi"), ElementAction::toggle));

    (void)linked.link.children("");  // a client walked in
    // act only queued the toggle. The test plays the window's part and supplies a new tree in
    // which the same id is on.
    linked.window.tree = ElementTree{};
    toggle.toggled = true;
    linked.window.tree.add(-1, toggle);
    linked.window.tree.link_children();
    // The toggle change names only the element, and the link reads the new state from the tree.
    // The new tree therefore has to be in place first, or the line wouldn't say "on".
    linked.access.raise_changes(
        {{ElementChangeKind::toggle, "wifi", {}}, {ElementChangeKind::children, "", {{ChildEdit::added, "wifi", 0}}}});
    linked.access.announce("Saved", Urgency::important, "");
    // The events arrive in the order they were raised, and the important urgency reaches the
    // surface as its flag.
    EXPECT_EQ(linked.lines,
              (std::vector<std::string>{"checked wifi on", "added wifi to [] at 0", "say Saved important"}));
}

}  // namespace
}  // namespace zephrakon::window::access
