/*
 * Pins the rules for database names: how a project gets its name, which names are reserved and
 * which form may be stored. Form and reservation are judged by separate functions, so passing one
 * says nothing about the other.
 */
#include "core/names/database_names.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(DatabaseNames, ProjectDatabaseNameFollowsTheNameUnlessSet)
{
    Project plain;
    // A stored name can't hold hyphens, so the derived one has underscores in their place.
    plain.name = "my-app-2";
    EXPECT_EQ(project_database_name(plain), "my_app_2");

    Project own;
    own.name = "shop";
    own.database_name = "legacy_db";
    EXPECT_EQ(project_database_name(own), "legacy_db");
}

TEST(DatabaseNames, ReservedNames)
{
    // The mariadb column is the narrower check: www and names starting with www_ are reserved only
    // by the wider one. The comparison is exact, so Root and "mysql " with a blank are not
    // reserved, nor is www2, which lacks the underscore.
    const struct {
        const char* name;
        bool mariadb;
        bool any;
    } rows[] = {
        {"root", true, true},
        {"mysql", true, true},
        {"sys", true, true},
        {"performance_schema", true, true},
        {"information_schema", true, true},
        {"test", true, true},
        {"mariadb_sys", true, true},
        {"public", true, true},
        {"Root", false, false},
        {"test_2", false, false},
        {"mysql ", false, false},
        {"www", false, true},
        {"www_blog", false, true},
        {"www_", false, true},
        {"www2", false, false},
        {"wwwx", false, false},
        {"ww", false, false},
        {"", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_mariadb_reserved_name(row.name), row.mariadb);
        EXPECT_EQ(is_reserved_database_name(row.name), row.any);
    }
}

TEST(DatabaseNames, StoredDatabaseNameForm)
{
    // The longest accepted name has 63 characters. The last row ends in the two UTF-8 bytes of an
    // accented letter, which are outside the accepted set.
    const struct {
        const char* name;
        std::string input;
        bool valid;
    } rows[] = {
        {"letters digits underscore", "my_shop_2", true},
        {"one character", "a", true},
        {"63 characters", std::string(63, 'a'), true},
        {"64 characters", std::string(64, 'a'), false},
        {"empty", "", false},
        {"hyphen", "my-shop", false},
        {"upper case", "Shop", false},
        {"dot", "a.b", false},
        {"non-ascii", "caf\xc3\xa9", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(is_valid_database_name(row.input), row.valid);
    }
}

TEST(IsPhpmyadminName, MatchesExactly)
{
    EXPECT_TRUE(is_phpmyadmin_name("phpmyadmin"));
    EXPECT_FALSE(is_phpmyadmin_name("phpMyAdmin"));
    EXPECT_FALSE(is_phpmyadmin_name("phpmyadmin2"));
}

}  // namespace
}  // namespace zephrakon::core
