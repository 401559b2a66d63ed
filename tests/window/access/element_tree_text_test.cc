/*
 * Checks the text form of a whole tree against one literal, covering nesting, state flags, help,
 * values, masking, the focus and announcements.
 */
#include "window/access/element_tree_text.h"

#include <gtest/gtest.h>

#include "tests/window/access/fake_access_window.h"

namespace zephrakon::window::access {
namespace {

TEST(ElementTreeTextTest, EachElementIsALineIndentedByItsDepth)
{
    ElementTree tree;
    // The rectangle holds edges while the text gives position and size: top 60 and bottom 300
    // print as "0,60 400x240".
    const std::int32_t list = tree.add(-1, made("list", ElementRole::list, "Projects", {0, 60, 400, 300}));
    UiElement row = made("row/shop", ElementRole::list_item, "shop, on", {0, 60, 400, 116});
    row.selected = true;
    const std::int32_t shop = tree.add(list, row);
    UiElement toggle = made("row/shop/switch", ElementRole::toggle_switch, "shop", {340, 70, 380, 90});
    // Setting this to false is not the same as leaving it unset: the switch prints "off", while
    // the rows, which set no toggle state, print nothing about one.
    toggle.toggled = false;
    toggle.enabled = false;
    toggle.help = "Sleeps after 10 minutes";
    tree.add(shop, toggle);
    UiElement hidden = made("row/blog", ElementRole::list_item, "blog", {0, 300, 400, 356});
    hidden.offscreen = true;
    tree.add(list, hidden);
    UiElement choice = made("php", ElementRole::combo_box, "PHP", {0, 0, 50, 20});
    choice.value = "8.3";
    tree.add(-1, choice);
    UiElement secret = made("root", ElementRole::edit_line, "Root password", {0, 20, 50, 40});
    secret.masked = true;
    // The value is filled in to show that it stays out of the text; the expected line has
    // "[masked]" and no value, unlike the combo box above.
    secret.value = "hunter2";
    tree.add(-1, secret);
    tree.focused_id = "row/shop";
    tree.announcements = {{"list", "2 projects", false}};
    tree.link_children();
    EXPECT_EQ(element_tree_text(tree),
              "list \"Projects\" @ 0,60 400x240\n"
              "  list_item \"shop, on\" [focused selected] @ 0,60 400x56\n"
              "    toggle_switch \"shop\" [off disabled] help \"Sleeps after 10 minutes\" @ 340,70 40x20\n"
              "  list_item \"blog\" [offscreen] @ 0,300 400x56\n"
              "combo_box \"PHP\" = \"8.3\" @ 0,0 50x20\n"
              "edit_line \"Root password\" [masked] @ 0,20 50x20\n"
              "say list: 2 projects\n");
}

}  // namespace
}  // namespace zephrakon::window::access
