/*
 * Checks the text of the generated PHP page without running it: the placeholders are replaced by
 * quoted PHP literals, and the rest of the template stays as it is.
 */
#include "service/projects/shared_sites_page.h"

#include <gtest/gtest.h>

namespace zephrakon::service {
namespace {

TEST(SharedSitesPageTest, PlaceholdersBecomePhpLiterals)
{
    const std::string page = expand_template("/srv/it's/w\\w", "/home/u/.local/share/zephrakon/config.json", true, 80);
    // A backslash is a file-name character: kept, escaped for PHP.
    EXPECT_NE(page.find("$www = '/srv/it\\'s/w\\\\w';"), std::string::npos);
    EXPECT_NE(page.find("$config = '/home/u/.local/share/zephrakon/config.json';"), std::string::npos);
    EXPECT_NE(page.find("$web = 'Apache';"), std::string::npos);
    // The port is stored as a URL suffix: port 80 gives an empty one, 8080 gives ":8080".
    EXPECT_NE(page.find("$httpPort = '';"), std::string::npos);
    // This and @media start with the same sign as a placeholder such as @WWW@, and must come
    // through the replacement untouched.
    EXPECT_NE(page.find("@scandir("), std::string::npos);
    EXPECT_NE(page.find("@media (prefers-color-scheme: dark)"), std::string::npos);
    EXPECT_EQ(page.find("@WWW@"), std::string::npos);
    EXPECT_TRUE(page.starts_with(
        "<?php\n// Written by Zephrakon: the list of Shared sites, one link per folder. It reads the www\n"
        "// folder only when this page is opened; nothing else reads it.\n"));

    const std::string nginx = expand_template("/w", "/c", false, 8080);
    EXPECT_NE(nginx.find("$web = 'nginx';"), std::string::npos);
    EXPECT_NE(nginx.find("$httpPort = ':8080';"), std::string::npos);
}

TEST(SharedSitesPageTest, PhpQuoteEscapesOnlyBackslashAndQuote)
{
    EXPECT_EQ(php_quote(""), "''");
    // PHP expands nothing inside single quotes, so $ and the double quote can stay as they are.
    EXPECT_EQ(php_quote("a'b\\c$d\"e"), "'a\\'b\\\\c$d\"e'");
}

}  // namespace
}  // namespace zephrakon::service
