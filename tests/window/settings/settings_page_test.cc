// What a page's layout leaves with the base: its items in the order placed, with their
// rectangles, only the shown ones where the page asks so, and its cards listed as groups; a new
// layout starts from nothing.
#include "window/settings/settings_page.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/window/settings/fake_settings_host.h"

namespace zephrakon::window {
namespace {

class PlacingPage final : public SettingsPage {
public:
    explicit PlacingPage(SettingsHost& host)
        : SettingsPage(host, 9, UiTextId::folders, "test/card/")
    {
    }

    void paint_texts(window::Canvas&) override { }
    void command(const SettingsItem&) override { }

    bool second_card = true;
    window::Rect button{10, 10, 50, 30};

protected:
    std::int32_t arrange(const PageArea& area) override { return area.top + 100; }
    void place_items() override
    {
        place({item_kind::folders_projects_change, -1, -1}, button);
        place_shown(item_kind::folders_projects_open, {});
        place({item_kind::runtimes_button, 2, 1}, {0, 40, 60, 70});
        place_shown(item_kind::folders_data_open, {0, 80, 60, 100}, 3);
        place_card("first", {0, 0, 100, 120});
        if (second_card)
            place_card("second", {});
    }
    void paint_controls(window::Canvas&) override { }
};

TEST(SettingsPage, TheLayoutsRecordAnswersItemsRectanglesAndCards)
{
    test::FakeSettingsHost host;
    PlacingPage page(host);
    EXPECT_EQ(page.layout({0, 200, 5}), 105);
    std::vector<SettingsItem> items;
    page.items(items);
    const std::vector<SettingsItem> placed = {{item_kind::folders_projects_change, -1, -1},
                                              {item_kind::runtimes_button, 2, 1},
                                              {item_kind::folders_data_open, -1, 3}};
    EXPECT_EQ(items, placed);
    EXPECT_EQ(page.item_rect(placed[1]), (window::Rect{0, 40, 60, 70}));
    EXPECT_EQ(page.item_rect(placed[2]), (window::Rect{0, 80, 60, 100}));
    // Another index or sub-index is another item.
    EXPECT_TRUE(page.item_rect({item_kind::runtimes_button, 2, 0}).empty());
    EXPECT_TRUE(page.item_rect({item_kind::folders_projects_open, -1, -1}).empty());
    std::vector<PageElement> cards;
    page.card_elements(cards);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].element.id, "test/card/first");
    EXPECT_EQ(cards[0].element.rect, (window::Rect{0, 0, 100, 120}));

    // Laid out again, the page answers what it placed then, and nothing twice.
    page.button = {20, 10, 60, 30};
    page.second_card = false;
    (void)page.layout({0, 200, 0});
    items.clear();
    page.items(items);
    EXPECT_EQ(items, placed);
    EXPECT_EQ(page.item_rect(placed[0]), (window::Rect{20, 10, 60, 30}));
    cards.clear();
    page.card_elements(cards);
    EXPECT_EQ(cards.size(), 1u);
}

}  // namespace
}  // namespace zephrakon::window
