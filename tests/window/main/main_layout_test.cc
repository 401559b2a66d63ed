// The main window's geometry and its list's rows, from layouts alone.
#include "window/main/main_layout.h"

#include <gtest/gtest.h>

#include "tests/window/main/main_rows_test.h"
#include "window/main/main_hit_test.h"

namespace zephrakon::window {
namespace {

TEST_F(MainLayoutTest, Geometry)
{
    EXPECT_EQ(settings_button_rect(metrics_), (Rect{1068, 12, 1100, 44}));
    EXPECT_EQ(new_button_rect(metrics_), (Rect{936, 12, 1056, 44}));
    EXPECT_EQ(search_box_rect(metrics_), (Rect{684, 12, 924, 44}));
    EXPECT_EQ(list_rect(metrics_), (Rect{20, 56, 1100, 680}));
    EXPECT_EQ(list_view_rect(metrics_), (Rect{21, 57, 1099, 679}));
    EXPECT_EQ(status_strip_rect(metrics_), (Rect{0, 692, 1120, 720}));

    MainMetrics large{1680, 1080, 144, 180};
    EXPECT_EQ(row_height(large), 90);
    EXPECT_EQ(status_strip_rect(large).height(), 42);
    MainMetrics narrow{400, 300, 96, 120};
    // The buttons keep their sizes in a narrow window and the search box alone gives way, from 240
    // px down to 34 here and to nothing at 300.
    EXPECT_EQ(search_box_rect(narrow), (Rect{170, 12, 204, 44}));
    narrow.width = 300;
    EXPECT_TRUE(search_box_rect(narrow).empty());
}

TEST_F(MainLayoutTest, RowsPlaceSwitchBadgeChipsAndAddress)
{
    auto laid = rows();
    ASSERT_EQ(laid.size(), 3u);
    EXPECT_EQ(laid[1].row, (Rect{21, 117, 1099, 177}));
    EXPECT_EQ(laid[1].switch_rect, (Rect{37, 137, 77, 157}));
    // "Download 2 runtimes" is 19 bytes of 7 px, plus 20.
    EXPECT_EQ(laid[1].badge, (Rect{1083 - 153, 136, 1083, 158}));
    ASSERT_EQ(laid[1].chips.size(), 2u);
    EXPECT_EQ(laid[1].chips[1].right, laid[1].badge.left - 16);
    EXPECT_EQ(laid[1].chips[0].right, laid[1].chips[1].left - 16);
    EXPECT_EQ(laid[1].name_rect.right, laid[1].chips[0].left - 16);
    EXPECT_EQ(laid[0].address, (Rect{93, 88, 93 + 23 * 7, 106}));
    EXPECT_TRUE(laid[2].address.empty());
}

TEST_F(MainLayoutTest, ChipsGiveWayToTheName)
{
    // The badge starts at 330, so chips end at 314. With text from 93 on, both chips would leave
    // the name at most 56 px, while the first alone leaves enough.
    metrics_.width = 520;
    auto laid = rows();
    // Badge 153 wide ends at 483; chips of 7 and 12 bytes leave the name under 140 px, so only
    // the first fits.
    ASSERT_EQ(laid[1].chips.size(), 1u);
    EXPECT_EQ(laid[1].chip_texts, (std::vector<std::string>{"PHP 8.2"}));
    EXPECT_GE(laid[1].name_rect.width(), 140);
    metrics_.width = 400;
    EXPECT_TRUE(rows()[1].chips.empty());
}

TEST_F(MainLayoutTest, ScrolledRowsMove)
{
    auto laid = rows(30);
    // 27 lies above the view's top at 57: a row's rectangle goes where the scroll puts it and
    // isn't cut to the view.
    EXPECT_EQ(laid[0].row.top, 57 - 30);
    HitScene scene{metrics_, &laid, false, false};
    EXPECT_EQ(hit_test(scene, 600, 90).index, 1);
    EXPECT_EQ(largest_list_scroll(metrics_, 3), 0);
    // 622 is the view's height, 679 - 57, so at the largest scroll the last row ends at the view's
    // bottom.
    EXPECT_EQ(largest_list_scroll(metrics_, 20), 20 * 60 - 622);
}

}  // namespace
}  // namespace zephrakon::window
