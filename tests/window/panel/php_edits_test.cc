// The PHP tab's model: the edits made from a project's file, the save's differences, the typed
// "name = value" line, the extension flips, the lines and the refused setting's name.
#include "window/panel/php_edits.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

using nlohmann::json;

// Builds a project from the two wishes the PHP tab edits. Extensions are written as in the
// project's file, where a leading "-" switches one off.
window::ProjectInfo project_wanting(std::vector<std::string> extensions, std::map<std::string, std::string> ini)
{
    window::ProjectInfo project;
    project.name = "shop";
    project.wants = window::ProjectWants{};
    project.wants->extensions = std::move(extensions);
    project.wants->php_ini = std::move(ini);
    return project;
}

TEST(PhpEdits, TheProjectFilesWishesBecomeTheSavedEdits)
{
    // Wishes are read in order and a later one wins: "xdebug" followed by "-xdebug" ends as off. A
    // lone "-" names nothing and is skipped.
    auto edits = new_php_edits(project_wanting({"xdebug", "-opcache", "-", "-xdebug"}, {{"memory_limit", "512M"}}));
    EXPECT_EQ(edits.extensions, (std::map<std::string, bool>{{"opcache", false}, {"xdebug", false}}));
    EXPECT_EQ(edits.ini, (std::map<std::string, std::string>{{"memory_limit", "512M"}}));
    // A project without wishes gives empty edits, equal to a default PhpEdits.
    EXPECT_EQ(new_php_edits(window::ProjectInfo{}), PhpEdits{});
}

TEST(PhpEdits, TheSaveSendsOnlyTheDifferences)
{
    // Each row holds the saved state, the edited state and the request expected from the two. An
    // entry that is the same in both isn't sent: in the first row xdebug stays out and intl goes
    // as "off". An entry gone from the edits is sent as null, which tells it apart from one
    // switched off.
    struct Row {
        const char* name;
        PhpEdits saved;
        PhpEdits edits;
        json expected;
    };
    const Row rows[] = {
        {"an extension switched off",
         {{{"xdebug", true}}, {}},
         {{{"xdebug", true}, {"intl", false}}, {}},
         {{"name", "shop"}, {"extensions", {{"intl", "off"}}}}},
        {"a saved extension dropped",
         {{{"xdebug", true}}, {}},
         {},
         {{"name", "shop"}, {"extensions", {{"xdebug", nullptr}}}}},
        {"a value changed",
         {{}, {{"memory_limit", "512M"}}},
         {{}, {{"memory_limit", "1G"}}},
         {{"name", "shop"}, {"ini", {{"memory_limit", "1G"}}}}},
        {"a saved value dropped",
         {{}, {{"memory_limit", "512M"}}},
         {},
         {{"name", "shop"}, {"ini", {{"memory_limit", nullptr}}}}},
        {"nothing changed", {{{"a", true}}, {{"b", "1"}}}, {{{"a", true}}, {{"b", "1"}}}, {{"name", "shop"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto request = client::requests::project_php_change("shop", row.saved, row.edits);
        EXPECT_EQ(request.params, row.expected);
        // The name is in every expected request, so a size of 1 means there is nothing to change.
        // The last row is that case.
        EXPECT_EQ(client::project_php_changes(request), row.expected.size() > 1);
    }
}

TEST(PhpEdits, ATypedLineSplitsAtItsFirstEquals)
{
    // No value in expected means that the line is refused. A name is required but a value isn't:
    // "display_errors=" splits into the name and an empty string, while "= 1" fails.
    struct Row {
        const char* name;
        const char* text;
        std::optional<std::pair<std::string, std::string>> expected;
    };
    const Row rows[] = {
        {"blanks around", " \tupload_max_filesize = 64M\t",
         std::pair<std::string, std::string>{"upload_max_filesize", "64M"}},
        {"an empty value", "display_errors=", std::pair<std::string, std::string>{"display_errors", ""}},
        {"a second equals stays in the value", "a = b = c", std::pair<std::string, std::string>{"a", "b = c"}},
        {"no name", "= 1", std::nullopt},
        {"no equals", "memory_limit 1G", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(split_ini_line(row.text), row.expected);
    }
    // A value of blanks alone removes the edit instead of storing an empty text, so the save would
    // then send null for it if it had been saved. Other values are stored without the blanks
    // around them.
    PhpEdits edits{{}, {{"display_errors", "On"}}};
    set_ini_edit(edits, "display_errors", " \t ");
    EXPECT_TRUE(edits.ini.empty());
    set_ini_edit(edits, "memory_limit", " 1G ");
    EXPECT_EQ(edits.ini.at("memory_limit"), "1G");
}

TEST(PhpEdits, FlippingBackToTheCardsStateDropsTheEdit)
{
    PhpCard card;
    // The second field is whether the extension is on: intl starts on and xdebug off. Edits are
    // kept relative to this state.
    card.extensions = {{"intl", true, false, false}, {"xdebug", false, false, false}};
    PhpEdits edits;
    // The first flip differs from the card and is stored as false. The second agrees with the card
    // again, so the entry is erased instead of being stored as true; otherwise the tab would count
    // as changed after a round trip.
    toggle_extension_edit(&card, edits, "intl");
    EXPECT_EQ(edits.extensions, (std::map<std::string, bool>{{"intl", false}}));
    toggle_extension_edit(&card, edits, "intl");
    EXPECT_TRUE(edits.extensions.empty());
    // A name the card doesn't list is off: switched on, then back off, it leaves no edit.
    toggle_extension_edit(&card, edits, "sodium");
    EXPECT_TRUE(edited_extension_on(&card, edits, "sodium"));
    toggle_extension_edit(&card, edits, "sodium");
    EXPECT_TRUE(edits.extensions.empty());
    // Without a card and without an edit there is nothing that says the extension is on.
    EXPECT_FALSE(edited_extension_on(nullptr, edits, "intl"));
}

TEST(PhpEdits, ChipsShowTheExtensionsSwitchedOnFirst)
{
    // The two groups keep the map's order by name, so b and d come before a and c.
    PhpEdits edits{{{"a", false}, {"b", true}, {"c", false}, {"d", true}}, {}};
    EXPECT_EQ(php_extension_order(edits),
              (std::vector<std::pair<std::string, bool>>{{"b", true}, {"d", true}, {"a", false}, {"c", false}}));
}

TEST(PhpEdits, TheLinesAreTheFixedOnesThenTheProjectsOwnThenAnEmptyOne)
{
    // memory_limit is both a fixed line and a saved setting, and must be listed once, in its fixed
    // place. The project's other settings follow in the map's name order, not in the order written
    // here. The empty name at the end is the line for typing a new setting.
    PhpEdits saved{{}, {{"max_input_vars", "3000"}, {"memory_limit", "1G"}, {"apc.enabled", "1"}}};
    EXPECT_EQ(php_line_names(saved),
              (std::vector<std::string>{"memory_limit", "upload_max_filesize", "post_max_size", "max_execution_time",
                                        "display_errors", "apc.enabled", "max_input_vars", ""}));
}

TEST(PhpEdits, TheRefusedSettingIsTheLongestNameTheMessageBeginsWith)
{
    // "memory" also begins the first message, so the longer memory_limit has to win. A name counts
    // when it ends where the word ends, before a colon or a blank: "memory_limitless" matches
    // neither. The bare name with nothing after it isn't a match either. The empty name is the one
    // the tab's last line has.
    std::vector<std::string> names{"memory", "memory_limit", "post_max_size", ""};
    EXPECT_EQ(problem_setting_key("memory_limit: not a size", names), "memory_limit");
    EXPECT_EQ(problem_setting_key("post_max_size is too large", names), "post_max_size");
    EXPECT_EQ(problem_setting_key("memory_limitless: no", names), "");
    EXPECT_EQ(problem_setting_key("memory_limit", names), "");
}

}  // namespace
}  // namespace zephrakon::window
