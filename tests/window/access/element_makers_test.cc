/*
 * Checks the makers that turn texts and flags into elements, the clipping that gives an element
 * its place, and the helpers that word the footer, the message and the request log. The language
 * is passed as an argument, so one input can be checked in two languages side by side. Each test
 * builds its own input and depends on no other.
 */
#include "window/access/element_makers.h"

#include <gtest/gtest.h>

namespace zephrakon::window::access {
namespace {

TEST(ElementMakersTest, MakersSetTheirKindsFlags)
{
    const UiElement text = make_text_element("t", "\u2068my-site\u2069 is on");
    EXPECT_EQ(text.role, ElementRole::text);
    EXPECT_EQ(text.name, "my-site is on");
    EXPECT_FALSE(text.focusable);

    const UiElement button = make_button_element("b", "Save", false);
    EXPECT_EQ(button.role, ElementRole::button);
    EXPECT_TRUE(button.invokable);
    EXPECT_FALSE(button.enabled);
    // This maker leaves focusable false even though the button can be invoked, as the hyperlink
    // maker below does; the tab and choice makers set it.
    EXPECT_FALSE(button.focusable);

    const UiElement toggle = make_switch_element("s", "\u2068a\u2069", false, true, UiLanguage::arabic);
    EXPECT_EQ(toggle.role, ElementRole::toggle_switch);
    // An off switch holds false, which differs from an empty optional: empty would mean that there
    // is no toggle state at all.
    EXPECT_EQ(toggle.toggled, std::optional<bool>(false));
    EXPECT_EQ(toggle.name, "a");
    EXPECT_EQ(toggle.role_text, "مفتاح تبديل");
    EXPECT_EQ(make_switch_element("s", "a", true, true, UiLanguage::english).role_text, "toggle switch");

    const UiElement link = make_hyperlink_element("h", "http://a.localhost");
    EXPECT_TRUE(link.invokable);
    EXPECT_TRUE(link.enabled);
    EXPECT_FALSE(link.focusable);

    const UiElement tab = make_tab_item_element("tab", "Log", true, 2, 4);
    EXPECT_EQ(tab.selected, std::optional<bool>(true));
    EXPECT_TRUE(tab.focusable);
    // The position is taken as given and counts from one already, so 2 stays 2.
    EXPECT_EQ(tab.position_in_set, 2);
    EXPECT_EQ(tab.size_of_set, 4);

    const std::vector<std::string> choices{"8.3", "\u202A8.2\u202C"};
    // The index counts from zero, so 1 picks the second choice, whose direction controls are
    // stripped from the value.
    const UiElement choice = make_choice_element("c", "PHP", choices, 1);
    EXPECT_EQ(choice.role, ElementRole::combo_box);
    EXPECT_EQ(choice.name, "PHP");
    EXPECT_EQ(choice.value, "8.2");
    EXPECT_TRUE(choice.focusable);
    EXPECT_TRUE(choice.expandable);
    // Index 2 is one past the end of the two choices and gives an empty value instead of reading
    // beyond the list.
    EXPECT_EQ(make_choice_element("c", "PHP", choices, 2).value, "");

    const UiElement secret = make_masked_edit_element("db/root", "Root password");
    EXPECT_EQ(secret.role, ElementRole::edit_line);
    EXPECT_TRUE(secret.masked);
    EXPECT_EQ(secret.name, "Root password");
    EXPECT_EQ(secret.value, "");
}

TEST(ElementMakersTest, PlacesClippedElements)
{
    const window::Rect view{0, 100, 300, 400};
    UiElement element;
    // The rectangle runs left, top, right, bottom. Its bottom at 420 passes the view's 400, so it
    // is cut to 380 to 400 and still counts as on screen.
    place_clipped(element, {0, 380, 300, 420}, view);
    EXPECT_EQ(element.rect, (window::Rect{0, 380, 300, 400}));
    EXPECT_FALSE(element.offscreen);
    // This one ends at 80, above the view's top at 100, so nothing of it shows. It keeps its full
    // rectangle instead of an empty one, and offscreen turns true on the same element.
    place_clipped(element, {0, 40, 300, 80}, view);
    EXPECT_EQ(element.rect, (window::Rect{0, 40, 300, 80}));
    EXPECT_TRUE(element.offscreen);
}

TEST(ElementMakersTest, SharedGroups)
{
    EXPECT_EQ(status_elements("Zephrakon isn't running. Click here", true).role, ElementRole::button);
    EXPECT_TRUE(status_elements("x", true).invokable);
    EXPECT_EQ(status_elements("Connecting", false).role, ElementRole::text);
    EXPECT_EQ(status_elements("Connecting", false).id, "status");

    // The empty third text is left out, so the joined name has no separator at its end.
    const std::vector<std::string> status{"2 running · 1 sleeping", "nginx on ports 80 and 443", ""};
    EXPECT_EQ(footer_elements(status, UiLanguage::english).name, "2 running · 1 sleeping, nginx on ports 80 and 443");
    EXPECT_EQ(footer_elements(status, UiLanguage::central_kurdish).name,
              "2 running · 1 sleeping\u060C nginx on ports 80 and 443");
    EXPECT_EQ(footer_elements(status, UiLanguage::english).id, "footer");

    const auto plain = toast_elements("\u2068a\u2069 saved", UiLanguage::english, "");
    EXPECT_EQ(plain[0].id, "toast");
    EXPECT_EQ(plain[0].role, ElementRole::group);
    EXPECT_EQ(plain[0].name, "Message");
    EXPECT_EQ(plain[1].id, "toast/text");
    EXPECT_EQ(plain[1].name, "a saved");
    EXPECT_EQ(plain[2].id, "toast/close");
    EXPECT_EQ(plain[2].name, "Close message");
    EXPECT_TRUE(plain[2].invokable);
    // The result has a fourth place even without an action; its empty id is what marks it as
    // unused.
    EXPECT_EQ(plain[3].id, "");
    EXPECT_EQ(plain[3].name, "");
    const auto with_action = toast_elements("Couldn't start", UiLanguage::english, "Show log");
    EXPECT_EQ(with_action[3].id, "toast/action");
    EXPECT_EQ(with_action[3].name, "Show log");
    EXPECT_TRUE(with_action[3].invokable);
}

TEST(ElementMakersTest, KeepRunningTextAndLogLines)
{
    // Zero minutes reads as the default of 10, and 25 is used as given. When the first argument is
    // true, the minutes don't matter.
    EXPECT_EQ(keep_running_text(false, 0, UiLanguage::english), "Off: sleeps after 10 minutes without requests");
    EXPECT_EQ(keep_running_text(false, 25, UiLanguage::english), "Off: sleeps after 25 minutes without requests");
    EXPECT_EQ(keep_running_text(true, 25, UiLanguage::english), "On: never sleeps");

    std::vector<LogEntry> entries;
    for (int i = 1; i <= 5; ++i)
        entries.push_back({"10:00:0" + std::to_string(i), "GET", "/" + std::to_string(i), 200, "3 ms"});
    // The limit keeps the end of the list in its own order: of five entries, 3, 4 and 5 remain. A
    // limit above the count, as with 10 below, returns all five.
    EXPECT_EQ(request_log_lines(entries, 3, true, UiLanguage::english),
              (std::vector<std::string>{"10:00:03  GET  /3  200  3 ms", "10:00:04  GET  /4  200  3 ms",
                                        "10:00:05  GET  /5  200  3 ms"}));
    EXPECT_EQ(request_log_lines(entries, 10, true, UiLanguage::english).size(), 5u);
    // With no entries the flag decides: true gives a single line saying so, false gives an empty
    // list.
    EXPECT_EQ(request_log_lines({}, 3, true, UiLanguage::english), (std::vector<std::string>{"No requests yet"}));
    EXPECT_TRUE(request_log_lines({}, 3, false, UiLanguage::english).empty());
}

}  // namespace
}  // namespace zephrakon::window::access
