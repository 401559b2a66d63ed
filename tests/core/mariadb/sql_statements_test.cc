/*
 * Compares the SQL text built for MariaDB with the statements expected, without a server. Text
 * goes in apostrophes, names in backticks, and grant patterns also escape the wildcards; these
 * forms return in the longer scripts. There the order matters too, because a script that edits the
 * grant tables by hand has to reload them before the next GRANT.
 */
#include "core/mariadb/sql_statements.h"

#include <string>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    // Continues after the whole match, so overlapping hits count once: "aa" is found once in
    // "aaa". The part must not be empty, or the search would stay at the same place for ever.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(SqlStatements, Quoting)
{
    // The sample with a NUL passes its length, as a plain literal would end at the NUL: 5
    // characters go in, 7 come out with the two apostrophes.
    const struct {
        const char* name;
        std::string got;
        std::string expected;
    } rows[] = {
        {"text doubles apostrophes and backslashes", quote_sql_text("O'Brien\\x"), "'O''Brien\\\\x'"},
        {"text keeps line breaks and NUL", quote_sql_text(std::string("a\nb\0c", 5)), std::string("'a\nb\0c'", 7)},
        {"name without backticks", quote_sql_name("shop"), "`shop`"},
        {"name doubles backticks", quote_sql_name("a`b"), "`a``b`"},
        {"pattern escapes both wildcards", grant_database_pattern("a%b_c"), "`a\\%b\\_c`"},
        {"pattern of a plain name", grant_database_pattern("abc"), "`abc`"},
        {"trim blanks, tab and CR", trim_blanks("\tx\r"), "x"},
        {"trim keeps line feeds", trim_blanks("\nx \n"), "\nx \n"},
        {"trim of blanks only", trim_blanks(" \t\r"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.got, row.expected);
    }
}

TEST(SqlStatements, CreateDatabaseGrantsOnTheEscapedNameAtTwoHosts)
{
    // An underscore in a GRANT's database name matches any one character, so `my_app` unescaped
    // would also cover myXapp. The DELETE compares Db as plain text and so takes the unescaped
    // name.
    const std::string sql = create_database_sql("my_app", "my_app", "pa'ss");
    EXPECT_TRUE(
        sql.starts_with("CREATE DATABASE IF NOT EXISTS `my_app` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n"
                        "CREATE USER IF NOT EXISTS 'my_app'@'localhost' IDENTIFIED BY 'pa''ss';\n"
                        "ALTER USER 'my_app'@'localhost' IDENTIFIED BY 'pa''ss';\n"
                        "DELETE FROM mysql.db WHERE User = 'my_app' AND Host = 'localhost' AND Db = 'my_app';\n"
                        "FLUSH PRIVILEGES;\n"
                        "GRANT ALL PRIVILEGES ON `my\\_app`.* TO 'my_app'@'localhost';\n"
                        "CREATE USER IF NOT EXISTS 'my_app'@'127.0.0.1'"))
        << sql;
    EXPECT_TRUE(sql.ends_with("GRANT ALL PRIVILEGES ON `my\\_app`.* TO 'my_app'@'127.0.0.1';\nFLUSH PRIVILEGES;\n"));
    // One CREATE DATABASE, five statements for either host and the closing FLUSH: 1 + 2 * 5 + 1 =
    // 12.
    EXPECT_EQ(count(sql, ";\n"), 12u);
    EXPECT_EQ(count(sql, "FLUSH PRIVILEGES;\n"), 3u);
    EXPECT_EQ(count(sql, "::1"), 0u);
    EXPECT_EQ(sql.find('\r'), std::string::npos);
}

TEST(SqlStatements, DropRemovesThreeAccounts)
{
    // The ::1 account is dropped too, although create_database_sql makes none; IF EXISTS lets the
    // script pass where it is absent.
    EXPECT_EQ(drop_database_sql("shop", "shop"),
              "DROP DATABASE IF EXISTS `shop`;\n"
              "DROP USER IF EXISTS 'shop'@'localhost';\n"
              "DROP USER IF EXISTS 'shop'@'127.0.0.1';\n"
              "DROP USER IF EXISTS 'shop'@'::1';\n"
              "FLUSH PRIVILEGES;\n");
}

TEST(SqlStatements, RootPasswordRemovesOtherRootsAnonymousAndPublicRights)
{
    EXPECT_EQ(root_password_sql("s3cret"),
              "ALTER USER IF EXISTS 'root'@'localhost' IDENTIFIED BY 's3cret';\n"
              "ALTER USER IF EXISTS 'root'@'127.0.0.1' IDENTIFIED BY 's3cret';\n"
              "ALTER USER IF EXISTS 'root'@'::1' IDENTIFIED BY 's3cret';\n"
              "DELETE FROM mysql.global_priv WHERE (User = 'root' AND Host NOT IN ('localhost', '127.0.0.1', '::1')) "
              "OR User = '';\n"
              "DELETE FROM mysql.db WHERE User = '' OR User = 'PUBLIC';\n"
              "FLUSH PRIVILEGES;\n");
}

TEST(SqlStatements, SharedLoginCoversWwwAndItsPrefix)
{
    const std::string sql = shared_login_sql("pw");
    EXPECT_EQ(count(sql, "GRANT ALL PRIVILEGES ON `www`.* TO 'www'@'"), 2u);
    // The escaped underscore is literal and % is the wildcard, so www_blog is covered and www2 is
    // not.
    EXPECT_EQ(count(sql, "GRANT ALL PRIVILEGES ON `www\\_%`.* TO 'www'@'"), 2u);
    EXPECT_EQ(count(sql, ";\n"), 10u);
    EXPECT_TRUE(sql.ends_with("TO 'www'@'127.0.0.1';\nFLUSH PRIVILEGES;\n"));
}

}  // namespace
}  // namespace zephrakon::core
