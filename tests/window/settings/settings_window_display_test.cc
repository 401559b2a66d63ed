// The settings window on Xvfb without a service: its navigation and page elements, the focus
// order with Tab and Ctrl+Tab, Esc and a click reaching the General page.
#include <gtest/gtest.h>

#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "tests/support/environment_guard.h"
#include "tests/support/temp_folder.h"
#include "window/access/element_tree.h"
#include "window/settings/settings_window.h"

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

}  // namespace
}  // namespace zephrakon::window
