/*
 * Checks how a project and the state of its row become one accessible list item: the order of the
 * parts in its name, what moves to the help text, and its ids and flags. The name carries most of
 * the information, so the cases mainly decide which words are repeated and which are left out.
 */
#include "window/access/project_row_elements.h"

#include <gtest/gtest.h>

namespace zephrakon::window::access {
namespace {

// The name and the chips are fixed, so the cases differ just in the address, the detail line and
// the row state.
ProjectInfo project(std::string address, std::string detail)
{
    ProjectInfo made;
    made.name = "shop";
    made.chips = {"PHP 8.3", "MariaDB 11.4"};
    made.address = std::move(address);
    made.detail = std::move(detail);
    return made;
}

TEST(ProjectRowElementsTest, NamesAndHelpTexts)
{
    // The name runs project, switch word, note, chips, then address. The detail line closes the
    // name when there is no address; beside an address it becomes the help text instead, so "PHP
    // can't start" moves to help, without its U+2068 and U+2069 direction marks.
    const struct {
        const char* name;
        ProjectInfo project;
        RowState state;
        std::string expected_name;
        std::string expected_help;
    } rows[] = {
        {"the state word that repeats the switch is left out",
         project("http://shop.localhost", ""),
         {true, false, true, RowNoteKind::state, "On", 1, 1},
         "shop, on, PHP 8.3, MariaDB 11.4, http://shop.localhost",
         ""},
        {"a message is read even when it says Off",
         project("", "/home/u/shop"),
         {false, false, true, RowNoteKind::message, "Off", 1, 1},
         "shop, off, Off, PHP 8.3, MariaDB 11.4, /home/u/shop",
         ""},
        {"a plain state other than the switch is read",
         project("http://shop.localhost", ""),
         {true, false, true, RowNoteKind::state, "Sleeping", 1, 1},
         "shop, on, Sleeping, PHP 8.3, MariaDB 11.4, http://shop.localhost",
         ""},
        {"with an address the problem line is the help text",
         project("http://shop.localhost", "\u2068PHP can't start\u2069"),
         {true, false, true, RowNoteKind::state, "On", 1, 1},
         "shop, on, PHP 8.3, MariaDB 11.4, http://shop.localhost",
         "PHP can't start"},
        {"without an address the problem line ends the name",
         project("", "Needs PHP 8.4"),
         {false, false, true, RowNoteKind::download, "Needs download", 1, 1},
         "shop, off, Needs download, PHP 8.3, MariaDB 11.4, Needs PHP 8.4",
         ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const UiElement element = row_element(row.project, row.state, UiLanguage::english);
        EXPECT_EQ(element.name, row.expected_name);
        EXPECT_EQ(element.help, row.expected_help);
    }
}

TEST(ProjectRowElementsTest, IdsAndFlags)
{
    const ProjectInfo shop = project("", "");
    EXPECT_EQ(row_element_id(shop), "row/shop");
    EXPECT_EQ(row_part_id(shop, "switch"), "row/shop/switch");
    // The last two numbers are the position and the size of the set: 2 and 3 are read as the
    // second of three.
    const UiElement element =
        row_element(shop, {false, true, true, RowNoteKind::state, "Off", 2, 3}, UiLanguage::english);
    EXPECT_EQ(element.id, "row/shop");
    EXPECT_EQ(element.role, ElementRole::list_item);
    EXPECT_TRUE(element.focusable);
    EXPECT_TRUE(element.invokable);
    // Comparing with a filled optional also fails when the selection was left unset, which a plain
    // check for true would not tell apart.
    EXPECT_EQ(element.selected, std::optional<bool>(true));
    EXPECT_EQ(element.position_in_set, 2);
    EXPECT_EQ(element.size_of_set, 3);
    // The word is compared in the language passed in, so the Arabic state word counts as a repeat
    // of a switch that is on.
    EXPECT_TRUE(state_word_redundant(RowNoteKind::state, "يعمل", true, UiLanguage::arabic));
    // "On" beside a switch that is off contradicts it and does not repeat it, so the word has to
    // be read.
    EXPECT_FALSE(state_word_redundant(RowNoteKind::state, "On", false, UiLanguage::english));
}

}  // namespace
}  // namespace zephrakon::window::access
