/*
 * Runs update_wp_config() over small config texts and compares the whole result, so a stray change
 * elsewhere in the text fails just as a wrong value does. A text in which one of the values can't
 * be replaced gives nullopt instead of a partly updated file.
 */
#include "core/backup/wp_config.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

// The quote and the backslash both need escaping inside PHP single quotes: p'a\ss is written as
// p\'a\\ss.
const DatabaseLogin Login{3307, "shop", "shop_user", "p'a\\ss"};

TEST(UpdateWpConfig, RewritesTheFourValuesAndNothingElse)
{
    struct Row {
        const char* name;
        std::string text;
        std::optional<std::string> expected;
    };
    // These three defines can be rewritten in any row, so DB_NAME alone decides the outcome. Their
    // uneven spacing and "\r\n" must survive.
    const std::string tail =
        "define( 'DB_USER', 'u' );\r\ndefine('DB_PASSWORD','p');\r\ndefine('DB_HOST', 'localhost');\r\n";
    const std::string new_tail = "define( 'DB_USER', 'shop_user' );\r\ndefine('DB_PASSWORD','p\\'a\\\\ss');\r\n"
                                 "define('DB_HOST', '127.0.0.1:3307');\r\n";
    // With two defines of one name the first is rewritten, which is the one PHP keeps.
    const Row rows[] = {
        {"plain", "<?php\r\ndefine('DB_NAME', 'wp');\r\n" + tail, "<?php\r\ndefine('DB_NAME', 'shop');\r\n" + new_tail},
        {"commented and upper case",
         "/* define('DB_NAME', 'c'); */ // define('DB_NAME', 'd');\nDEFINE(\"DB_NAME\", 'wp');\n" + tail,
         "/* define('DB_NAME', 'c'); */ // define('DB_NAME', 'd');\nDEFINE(\"DB_NAME\", 'shop');\n" + new_tail},
        {"twice and escaped", "define('DB_NAME', 'w\\'p'); define('DB_NAME', 'second');\n" + tail,
         "define('DB_NAME', 'shop'); define('DB_NAME', 'second');\n" + new_tail},
        {"inside a string", "$a = \"define('DB_NAME', 'x')\"; my_define('DB_NAME', 'y');\n" + tail, std::nullopt},
        {"double-quoted value", "define('DB_NAME', \"wp\");\n" + tail, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(update_wp_config(row.text, Login), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core
