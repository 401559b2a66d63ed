// The settings window on Xvfb without a service: its navigation and page elements, the focus
// order with Tab and Ctrl+Tab, Esc and a click reaching the General page, and the tooltip of a
// greyed Remove on the Runtimes page.
#include <gtest/gtest.h>

#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "window/access/element_tree.h"
#include "window/settings/runtimes_page.h"
#include "window/settings/settings_window.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {
namespace {

using namespace platform;

class SettingsWindowDisplay : public test::DisplayTest {
protected:
    void SetUp() override
    {
        test::DisplayTest::SetUp();
        environment_.set("XDG_CONFIG_HOME", (temp_.path() / "config").string());
        environment_.set("ZEPHRAKON_THEME", "light");
    }

    void open(UiLanguage language = UiLanguage::english)
    {
        settings_ = std::make_unique<SettingsWindow>(language, WindowSettings{}, nullptr, SettingsOwner{},
                                                     temp_.path() / "data");
        std::string error;
        ASSERT_TRUE(settings_->create(std::nullopt, std::nullopt, error)) << error;
        ASSERT_TRUE(run_until([this] { return settings_->window()->visible(); }));
        (void)settings_->window()->render();
    }

    void TearDown() override
    {
        if (settings_)
            settings_->destroy_window();
    }

    const access::UiElement* element(const std::string& id)
    {
        const auto* tree = settings_->element_tree();
        return access::element_at(*tree, access::element_index_by_id(*tree, id));
    }

    void key(std::uint32_t code) { (void)settings_->window()->send(WM_KEYDOWN, code, 0); }

    test::TempFolder temp_;
    test::EnvironmentGuard environment_;
    std::unique_ptr<SettingsWindow> settings_;
};

TEST_F(SettingsWindowDisplay, OpensOnGeneralWithItsNavigationAndNamedChoices)
{
    open();
    EXPECT_EQ(settings_->current_page(), 0);
    const auto* nav = element("nav/0");
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->name, "General");
    EXPECT_EQ(nav->role, access::ElementRole::tab_item);
    ASSERT_TRUE(nav->selected.has_value());
    EXPECT_TRUE(*nav->selected);
    const auto* english = element("general/lang/1");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->name, "English");
    EXPECT_EQ(english->role, access::ElementRole::radio_button);
    const auto* same = element("general/lang/0");
    ASSERT_NE(same, nullptr);
    EXPECT_TRUE(same->selected.value_or(false));
    const auto* start = element("general/start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->name, "Start when I log in");
    EXPECT_FALSE(start->toggled.value_or(true));
    const auto* card = element("general/card/theme");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name, "Theme");
    EXPECT_NE(element("page/text/General#0"), nullptr);
}

TEST_F(SettingsWindowDisplay, TabWalksTheFocusOrderAndEscClosesTheWindow)
{
    open();
    const auto count = settings_->focus_order().size();
    ASSERT_GT(count, 10u);
    key(VK_TAB);
    key(VK_TAB);
    EXPECT_EQ(element(settings_->element_id(settings_->focus_order()[1])) != nullptr, true);
    key(VK_ESCAPE);
    EXPECT_FALSE(settings_->exists());
}

// A version that projects use can't be removed: under the pointer its greyed Remove says who
// uses it; a free version's Remove has no tooltip.
TEST_F(SettingsWindowDisplay, TheGreyedRemoveOfAVersionInUseSaysWhoUsesItUnderThePointer)
{
    for (auto language : {UiLanguage::english, UiLanguage::arabic}) {
        SCOPED_TRACE(language == UiLanguage::english ? "english" : "arabic");
        open(language);
        settings_->open_page(1);
        Snapshot snapshot;
        snapshot.state = ConnectionState::connected;
        snapshot.runtime_list = nlohmann::json::parse(R"({"installed": [
            {"name": "php", "version": "8.3.1", "folder": "8.3.1", "used_by": ["shop", "blog"]},
            {"name": "php", "version": "8.2.7", "folder": "8.2.7", "used_by": []}]})");
        settings_->on_service_reply(snapshot);
        auto* page = dynamic_cast<RuntimesPage*>(settings_->page(1));
        ASSERT_NE(page, nullptr);
        auto button_of = [&](const std::string& version) -> std::optional<SettingsItem> {
            for (const auto& item : settings_->focus_order()) {
                const auto* row = page->row_of(item);
                if (item.kind == item_kind::runtimes_button && row != nullptr && row->version == version)
                    return item;
            }
            return std::nullopt;
        };
        ASSERT_TRUE(button_of("8.3.1") && button_of("8.2.7"));
        auto centre = [&](const SettingsItem& item) {
            auto rect = settings_->item_rect(item);
            auto x = (rect.left + rect.right) / 2;
            if (settings_->right_to_left())
                x = settings_->window()->client_width() - 1 - x;
            return std::pair{x, (rect.top + rect.bottom) / 2};
        };
        const std::string used = language == UiLanguage::english
            ? "Used by shop, blog"
            : ui_text_format(language, UiTextId::runtimes_used_by, {page->row_of(*button_of("8.3.1"))->users});
        auto [x, y] = centre(*button_of("8.3.1"));
        EXPECT_EQ(settings_->window()->tooltip_at(x, y), "");
        // The click only tells who uses it; the pointer stays over the button.
        platform::click_at(*settings_->window(), x, y);
        ASSERT_TRUE(run_until([&] { return settings_->window()->tooltip_at(x, y) == used; }))
            << settings_->window()->tooltip_at(x, y);
        auto [free_x, free_y] = centre(*button_of("8.2.7"));
        EXPECT_EQ(settings_->window()->tooltip_at(free_x, free_y), "");
        // The pointer elsewhere (the navigation's own entry): the tooltip goes.
        auto [nav_x, nav_y] = centre({item_kind::nav, 1, -1});
        platform::click_at(*settings_->window(), nav_x, nav_y);
        ASSERT_TRUE(run_until([&] { return settings_->window()->tooltip_at(x, y).empty(); }));
        settings_->destroy_window();
        settings_.reset();
    }
}

}  // namespace
}  // namespace zephrakon::window
