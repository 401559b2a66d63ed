/*
 * Calls each maker with literal arguments and compares the role, name, value and state flags of
 * the element that comes back. No window or tree stands behind the elements, and the tests share
 * no state, so they hold in whatever order they run.
 */
#include "window/access/control_elements.h"

#include <gtest/gtest.h>

namespace zephrakon::window::access {
namespace {

// Each control maker gives its role, its state as told, greyed as told and a place in the Tab
// order; names and values lose their direction controls.
TEST(ControlElements, EachMakerGivesItsRoleStateAndFocus)
{
    // The first flag is the checked state and the second the enabled state. They differ here, so a
    // maker that swapped them would fail both checks below.
    const UiElement box = make_toggle_element("php/ext/curl", "\u2068curl\u2069", true, false);
    EXPECT_EQ(box.role, ElementRole::check_box);
    EXPECT_EQ(box.name, "curl");
    EXPECT_EQ(box.toggled, std::optional<bool>(true));
    EXPECT_FALSE(box.enabled);
    // Being greyed doesn't take the box out of the Tab order: enabled and focusable are kept
    // apart, and the disabled link below expects the same.
    EXPECT_TRUE(box.focusable);

    const UiElement combo = make_combo_element("php/version", "PHP", "\u202A8.3\u202C", true);
    EXPECT_EQ(combo.role, ElementRole::combo_box);
    EXPECT_EQ(combo.value, "8.3");
    EXPECT_TRUE(combo.expandable);
    EXPECT_TRUE(combo.focusable);
    EXPECT_TRUE(combo.enabled);

    const UiElement link = make_link_element_enabled("db/reset/port", "Reset", false);
    EXPECT_EQ(link.role, ElementRole::hyperlink);
    EXPECT_TRUE(link.invokable);
    EXPECT_FALSE(link.enabled);
    EXPECT_TRUE(link.focusable);

    const UiElement radio = make_radio_element("ports/choice/1", "Standard", true, true);
    EXPECT_EQ(radio.role, ElementRole::radio_button);
    EXPECT_EQ(radio.selected, std::optional<bool>(true));
    EXPECT_TRUE(radio.focusable);
    EXPECT_FALSE(make_radio_element("r", "r", false, false).enabled);
}

// A version choice box reads as the runtime's version choice, joined with the language's comma.
TEST(ControlElements, AVersionChoiceIsNamedByItsRuntime)
{
    // The runtime comes first and the word second, so "MariaDB" and "Version" give "MariaDB,
    // Version"; the Arabic row expects the Arabic comma in the same place. The value passes
    // through unchanged.
    const struct {
        UiLanguage language;
        const char* word;
        const char* name;
    } rows[] = {{UiLanguage::english, "Version", "MariaDB, Version"},
                {UiLanguage::arabic, "الإصدار", "MariaDB، الإصدار"}};
    for (const auto& row : rows) {
        const UiElement box =
            make_version_combo_element("db/version", "MariaDB", row.word, "MariaDB 11.4.5", false, row.language);
        EXPECT_EQ(box.role, ElementRole::combo_box);
        EXPECT_EQ(box.name, row.name);
        EXPECT_EQ(box.value, "MariaDB 11.4.5");
        EXPECT_FALSE(box.enabled);
        EXPECT_TRUE(box.expandable);
    }
}

TEST(ControlElements, AProgressBarIsHeldBetweenNothingAndDone)
{
    // Fractions outside 0 to 1 are held at the nearer end: 1.7 becomes 1.0 and -0.2 becomes 0.0,
    // while both ends stay as they are. The expected values are exact in binary, so plain equality
    // works.
    const struct {
        double fraction;
        double shown;
    } rows[] = {{1.7, 1.0}, {-0.2, 0.0}, {0.25, 0.25}, {0.0, 0.0}, {1.0, 1.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fraction);
        const UiElement bar = make_progress_element("runtime/php/8.3/progress", "PHP 8.3", row.fraction);
        EXPECT_EQ(bar.role, ElementRole::progress_bar);
        EXPECT_EQ(bar.range_value, std::optional<double>(row.shown));
        EXPECT_FALSE(bar.focusable);
    }
}

TEST(ControlElements, TheSectionListKeepsOneSectionSelected)
{
    const UiElement group = make_nav_group_element(UiLanguage::english);
    EXPECT_EQ(group.id, "nav");
    EXPECT_EQ(group.role, ElementRole::tab_list);
    EXPECT_EQ(group.name, "Sections");
    EXPECT_TRUE(group.selection_required);

    // The index counts from zero and goes into the id as it is, but the position told to clients
    // counts from one: index 3 gives "nav/3" at position 4 of 8.
    const UiElement tab = make_nav_element(3, "Ports & HTTPS", true, 8);
    EXPECT_EQ(tab.id, "nav/3");
    EXPECT_EQ(tab.role, ElementRole::tab_item);
    EXPECT_EQ(tab.selected, std::optional<bool>(true));
    EXPECT_EQ(tab.position_in_set, 4);
    EXPECT_EQ(tab.size_of_set, 8);
    EXPECT_EQ(tab.accelerator, "Ctrl+Tab");
    EXPECT_TRUE(tab.focusable);
}

}  // namespace
}  // namespace zephrakon::window::access
