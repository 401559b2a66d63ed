/*
 * Runs names through the project name check and compares the complete message, where no value
 * means the name is accepted. A second test covers the exact match for one particular name.
 */
#include "core/project_name.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(CheckProjectName, GivesTheFirstBrokenRule)
{
    struct Row {
        const char* name;
        std::string input;
        std::optional<std::string> expected;
    };
    // A name becomes one DNS label, which holds at most 63 bytes, hence the rows at 63 and 64. A
    // double hyphen is fine inside a name; xn--shop meets the length, character and hyphen rules,
    // so only the prefix rule can refuse it.
    const Row rows[] = {
        { "plain", "shop", std::nullopt },
        { "digits first and inner hyphens", "2-my--shop", std::nullopt },
        { "63 bytes", std::string(63, 'a'), std::nullopt },
        { "phpmyadmin is a valid name", "phpmyadmin", std::nullopt },
        { "empty", "", "the name is empty" },
        { "64 bytes", std::string(64, 'a'), "the name is longer than 63 characters" },
        { "upper case", "Shop", "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)" },
        { "underscore", "_localhost", "the name may use only a-z, 0-9 and - (it becomes <name>.localhost)" },
        { "leading hyphen", "-shop", "the name can't start or end with -" },
        { "trailing hyphen", "shop-", "the name can't start or end with -" },
        { "punycode", "xn--shop", "the name can't start with xn--" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_project_name(row.input), row.expected);
    }
}

TEST(IsPhpmyadminName, MatchesExactly)
{
    // The check above accepts this name, so only this match tells it apart.
    EXPECT_TRUE(is_phpmyadmin_name("phpmyadmin"));
    EXPECT_FALSE(is_phpmyadmin_name("phpMyAdmin"));
    EXPECT_FALSE(is_phpmyadmin_name("phpmyadmin2"));
}

}  // namespace
}  // namespace zephrakon::core
