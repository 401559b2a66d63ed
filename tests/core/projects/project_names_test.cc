/*
 * Tests two sides of project naming: check_project_name, which gives the first broken rule's
 * message or nothing for a good name, and name_from_folder, which turns any folder name in the
 * table into a usable project name. Neither needs a project list, so names already taken or
 * reserved play no part here.
 */
#include "core/projects/project_names.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

constexpr const char* CharacterRule = "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)";

TEST(ProjectNames, RulesApplyInOrder)
{
    // The rules run in this order: empty, length, characters, hyphen at either end, xn-- prefix.
    // Rows that break two rules pin it down: "-A" gets the character message, and "xn--" ends on a
    // hyphen, so it gets the hyphen message rather than the prefix one.
    const struct {
        const char* name;
        std::string input;
        std::optional<std::string> expected;
    } rows[] = {
        {"plain", "a-b-c", std::nullopt},
        {"inner hyphens in a row", "a--b", std::nullopt},
        {"digit first", "0abc", std::nullopt},
        {"one hyphen after xn", "xn-abc", std::nullopt},
        {"63 bytes", std::string(63, 'a'), std::nullopt},
        {"empty", "", "the name is empty"},
        {"64 bytes", std::string(64, 'a'), "the name is longer than 63 characters"},
        {"64 bytes of bad characters fail on length first", std::string(64, 'A'),
         "the name is longer than 63 characters"},
        {"upper case", "A", CharacterRule},
        {"underscore", "a_b", CharacterRule},
        {"dot", "a.b", CharacterRule},
        {"space", "a b", CharacterRule},
        {"non-ascii", "caf\xc3\xa9", CharacterRule},
        {"bad character before a leading hyphen", "-A", CharacterRule},
        {"leading hyphen", "-a", "the name can't start or end with -"},
        {"trailing hyphen", "a-", "the name can't start or end with -"},
        {"only a hyphen", "-", "the name can't start or end with -"},
        {"punycode prefix", "xn--abc", "the name can't start with xn--"},
        {"punycode prefix alone", "xn--", "the name can't start or end with -"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_project_name(row.input), row.expected);
    }
}

TEST(ProjectNames, NameFromFolder)
{
    // A run of other characters becomes one hyphen, and hyphens at the ends are dropped. In "Café
    // Bar" the two bytes of é and the space give a single hyphen: caf-bar. 62 letters plus " bcd"
    // is cut at 63, which ends on the hyphen, so 62 letters remain. One literal is split before
    // "code" because c is a hex digit and would be read as part of the \xaf escape.
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } rows[] = {
        {"words", "My Shop", "my-shop"},
        {"number in brackets", "My Shop (2)", "my-shop-2"},
        {"accented letter", "Caf\xc3\xa9 Bar", "caf-bar"},
        {"leading non-ascii",
         "\xc3\x9cn\xc3\xaf"
         "code",
         "n-code"},
        {"only separators", "___", "project"},
        {"only non-ascii", "\xd9\x85\xd8\xb4\xd8\xb1\xd9\x88\xd8\xb9", "project"},
        {"empty", "", "project"},
        {"separators at both ends", "  --Shop--  ", "shop"},
        {"phpMyAdmin", "phpMyAdmin", "phpmyadmin"},
        {"cut at 63", std::string(70, 'a'), std::string(63, 'a')},
        {"separator after 62 letters", std::string(62, 'a') + " bcd", std::string(62, 'a')},
        {"hyphens collapse, so no punycode prefix", "xn--abc", "xn-abc"},
        {"digits", "2024", "2024"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Reserved names pass through unchanged, as phpmyadmin does; add_project_to_config is what
        // adds the number.
        EXPECT_EQ(name_from_folder(row.input), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core
