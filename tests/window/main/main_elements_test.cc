/*
 * Builds the main window's whole element tree from one set of inputs: the top bar, the list, the
 * footer or status line, the toast and the pages beside the list. Window keeps the snapshot, rows
 * and marks that the inputs point to, and build() makes a new tree from their present values. The
 * tests check which elements exist and in what order, which one has the focus, and which target a
 * click on them carries. That target is also how a focused part is matched to its element.
 */
#include "window/main/main_elements.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using window::access::ElementTarget;
using window::access::ElementTree;
using window::access::UiElement;

// Returns a reference into the tree, or an empty static element after a reported failure. A
// temporary tree may be passed as long as the result is used within the same statement.
const UiElement& find(const ElementTree& tree, const std::string& id)
{
    const UiElement* element = element_at(tree, element_index_by_id(tree, id));
    EXPECT_NE(element, nullptr) << id;
    static const UiElement none;
    return element == nullptr ? none : *element;
}

// Starts connected, with server texts for the footer but no projects, so a test adds just what it
// looks at.
struct Window {
    window::Snapshot snapshot;
    std::vector<RowLayout> rows;
    ListMarks marks;
    MainElementInputs inputs;
    Window()
    {
        snapshot.state = window::ConnectionState::connected;
        snapshot.projects_ok = true;
        snapshot.servers.summary = "1 running · 0 sleeping";
        snapshot.servers.memory_line = "Service memory: 9 MB";
        inputs.metrics = {800, 600, 96, 120};
        inputs.list.view = list_view_rect(inputs.metrics);
        inputs.list.connected = true;
        inputs.list.service_ready = true;
    }
    // One row, "shop", focused in the focused window.
    void focus_on_shop()
    {
        snapshot.projects.push_back({});
        snapshot.projects.back().name = "shop";
        rows.push_back({});
        rows.back().name = "shop";
        rows.back().row = {0, 80, 500, 140};
        inputs.window_focused = true;
        inputs.focused_row = 0;
    }
    ElementTree build()
    {
        // The pointers are set again here, so a test may change the snapshot or the rows freely
        // between two builds.
        inputs.snapshot = &snapshot;
        inputs.list.rows = &rows;
        inputs.list.projects = &snapshot.projects;
        inputs.list.marks = &marks;
        return main_element_tree(inputs);
    }
};

TEST(MainElementsTest, TopBarListAndFooter)
{
    Window w;
    w.focus_on_shop();
    const ElementTree tree = w.build();
    // The footer stands last, and there is no status element because no banner is set.
    EXPECT_EQ(tree.child_ids(-1), (std::vector<std::string>{"top/title", "top/new", "top/settings", "list", "footer"}));
    EXPECT_EQ(find(tree, "top/title").name, "Projects");
    EXPECT_EQ(find(tree, "top/new").name, "New project");
    EXPECT_EQ(find(tree, "top/new").accelerator, "Ctrl+N");
    EXPECT_EQ(find(tree, "top/new").target, (ElementTarget{4, -1, ""}));
    EXPECT_EQ(find(tree, "top/new").rect, new_button_rect(w.inputs.metrics));
    EXPECT_EQ(find(tree, "top/settings").accelerator, "Ctrl+,");
    EXPECT_TRUE(find(tree, "top/new").focusable);
    EXPECT_TRUE(find(tree, "top/settings").focusable);
    // The two server lines are joined with a comma into one name, as the strip is a single
    // element.
    EXPECT_EQ(find(tree, "footer").name, "1 running · 0 sleeping, Service memory: 9 MB");
    EXPECT_EQ(find(tree, "footer").rect, status_strip_rect(w.inputs.metrics));
    EXPECT_EQ(tree.focused_id, "row/shop");

    w.inputs.window_focused = false;
    // The list's own connected flag stays true, so the disabled button and the missing footer
    // follow from the snapshot's state.
    w.snapshot.state = window::ConnectionState::not_answering;
    const ElementTree away = w.build();
    EXPECT_EQ(away.focused_id, "");
    EXPECT_FALSE(find(away, "top/new").enabled);
    EXPECT_FALSE(find(away, "top/new").focusable);
    EXPECT_EQ(element_index_by_id(away, "footer"), -1);
}

// The focus is given as a hit target, and the tree has to name the element for it. Without a part
// the focused row gets it.
TEST(MainElementsTest, TheFocusedPartIsTheElementThatActsOnIt)
{
    Window w;
    w.focus_on_shop();
    // A page beside the list whose element ids its own builder makes.
    w.inputs.pages = [](ElementTree& tree) {
        UiElement open;
        // The id ends in 2 while the target's index is 1, so the id can't be worked out from the
        // target; the element has to be found by comparing targets.
        open.id = "panel/shop/button/2";
        open.focusable = true;
        open.target = {11, 1, "shop"};
        tree.add(-1, open);
        UiElement gear;
        gear.id = "shared/gear";
        gear.focusable = true;
        gear.target = {36, -1, ""};
        tree.add(-1, gear);
    };
    const struct {
        const char* name;
        HitTarget part;
        std::string focused;
    } cases[] = {
        {"no part: the focused row", {}, "row/shop"},
        {"+ New project", {HitKind::new_project, -1, ""}, "top/new"},
        {"the settings button", {HitKind::settings, -1, ""}, "top/settings"},
        {"an update bar button", {HitKind::update_now, -1, ""}, "update/now"},
        {"a panel button, by its target", {static_cast<HitKind>(11), 1, "shop"}, "panel/shop/button/2"},
        {"a card button", {static_cast<HitKind>(36), -1, ""}, "shared/gear"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        w.inputs.focused_part = row.part;
        EXPECT_EQ(w.build().focused_id, row.focused);
    }
    // The last case's part is still set, so the empty id shows that a window without the focus
    // reports no focused element, whatever part is remembered.
    w.inputs.window_focused = false;
    EXPECT_EQ(w.build().focused_id, "");
}

TEST(MainElementsTest, BannerAndToast)
{
    Window w;
    w.inputs.banner = {"Zephrakon isn't running. Click here to start it.", true, true};
    w.inputs.notice_text = "Couldn't change shop";
    w.inputs.notice_error = true;
    // The fourth rectangle, the action's, is empty, so the toast has just its text and its close
    // button.
    w.inputs.toast = {{100, 400, 500, 460}, {110, 410, 400, 450}, {460, 410, 490, 440}, {}};
    const ElementTree tree = w.build();
    // The server texts are still in the snapshot, but the banner's status element appears in place
    // of the footer.
    EXPECT_EQ(tree.child_ids(-1),
              (std::vector<std::string>{"top/title", "top/new", "top/settings", "list", "status", "toast"}));
    const UiElement& status = find(tree, "status");
    EXPECT_EQ(status.accelerator, "F5");
    EXPECT_TRUE(status.invokable);
    EXPECT_EQ(status.target, (ElementTarget{6, -1, ""}));
    EXPECT_EQ(tree.child_ids(element_index_by_id(tree, "toast")),
              (std::vector<std::string>{"toast/text", "toast/close"}));
    EXPECT_EQ(find(tree, "toast/close").accelerator, "Esc");
    EXPECT_EQ(find(tree, "toast/close").target, (ElementTarget{1000, -1, ""}));

    // No longer an error, but the notice now has an action, and that also keeps Esc on the close
    // button.
    w.inputs.notice_error = false;
    w.inputs.notice_action = "Show log";
    w.inputs.toast.action = {300, 410, 400, 440};
    const ElementTree acted = w.build();
    // The action comes after the close button in the tree, although its rectangle lies to the left
    // of it.
    EXPECT_EQ(acted.child_ids(element_index_by_id(acted, "toast")),
              (std::vector<std::string>{"toast/text", "toast/close", "toast/action"}));
    EXPECT_EQ(find(acted, "toast/action").target, (ElementTarget{1001, -1, ""}));
    EXPECT_EQ(find(acted, "toast/close").accelerator, "Esc");
    w.inputs.notice_action.clear();
    // Neither an error nor an action is left, so Esc is no longer announced. The action's
    // rectangle is still set; the empty text decides.
    EXPECT_EQ(find(w.build(), "toast/close").accelerator, "");
}

// These ids have to agree with those the tree builders give, since a focused element is looked up
// by them. A row's id uses the project's name and not its index, and a slash in the name is kept
// as it is: "a/b" gives "row/a/b".
TEST(MainElementsTest, ElementIdsOfHitTargets)
{
    const struct {
        HitTarget target;
        const char* expected;
    } rows[] = {
        {{HitKind::row, 2, "a/b"}, "row/a/b"},
        {{HitKind::row_switch, 0, "shop"}, "row/shop/switch"},
        {{HitKind::row_address, 0, "shop"}, "row/shop/address"},
        {{HitKind::row_download, 0, "shop"}, "row/shop/download"},
        {{HitKind::new_project, -1, ""}, "top/new"},
        {{HitKind::settings, -1, ""}, "top/settings"},
        {{HitKind::banner, -1, ""}, "status"},
        {{HitKind::nothing, -1, ""}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        EXPECT_EQ(element_id_of(row.target), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::window
