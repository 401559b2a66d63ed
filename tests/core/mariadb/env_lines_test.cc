#include "core/mariadb/env_lines.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

const DatabaseLogin Login{3306, "shop", "shop", "pw"};

TEST(EnvLines, SetValuesKeepsOtherLinesAndTheLineEnding)
{
    const EnvPairs pairs = env_database_values(true, Login);
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } rows[] = {
        {"empty text", "",
         "DB_CONNECTION=mysql\nDB_HOST=127.0.0.1\nDB_PORT=3306\nDB_DATABASE=shop\nDB_USERNAME=shop\nDB_PASSWORD=pw\n"},
        {"one CR LF makes every line CR LF", "APP=1\r\nX=2\nDB_HOST=old\n",
         "APP=1\r\nX=2\r\nDB_HOST=127.0.0.1\r\nDB_CONNECTION=mysql\r\nDB_PORT=3306\r\nDB_DATABASE=shop\r\n"
         "DB_USERNAME=shop\r\nDB_PASSWORD=pw\r\n"},
        {"export and repeats", "export DB_HOST=localhost\nA=1\nDB_HOST=again\n",
         "DB_HOST=127.0.0.1\nA=1\nDB_CONNECTION=mysql\nDB_PORT=3306\nDB_DATABASE=shop\nDB_USERNAME=shop\nDB_PASSWORD="
         "pw\n"},
        {"comments and bare keys stay; last line gets its line feed", "# DB_HOST=x\nDB_HOST\nA=1",
         "# DB_HOST=x\nDB_HOST\nA=1\nDB_CONNECTION=mysql\nDB_HOST=127.0.0.1\nDB_PORT=3306\nDB_DATABASE=shop\n"
         "DB_USERNAME=shop\nDB_PASSWORD=pw\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(set_env_values(row.text, pairs), row.expected);
    }
}

TEST(EnvLines, KeysOfLines)
{
    EXPECT_EQ(env_line_key("  export\tDB_HOST = x"), "DB_HOST");
    EXPECT_EQ(env_line_key("=x"), "");
    EXPECT_EQ(env_line_key("# A=1"), "");
    EXPECT_EQ(env_line_key("A"), "");
    EXPECT_EQ(env_line_key("exporter=1"), "exporter");
}

TEST(EnvLines, UrlEncodesEveryPart)
{
    const DatabaseLogin login{3307, "my db", "us@er:x", "p/w~"};
    EXPECT_EQ(database_url(login, true), "mysql://us%40er%3Ax:p%2Fw~@127.0.0.1:3307/my%20db");
    EXPECT_EQ(database_url(login, false), "mysql+pymysql://us%40er%3Ax:p%2Fw~@127.0.0.1:3307/my%20db");
    EXPECT_EQ(percent_encode("\xC3\xA9"), "%C3%A9");
}

TEST(EnvLines, StyleComesFromTheFirstFileThatDecides)
{
    test::TempFolder both;
    both.write(".env", "DB_DATABASE=a\nDB_NAME=b\n");
    both.write(".env.example", "DB_NAME=b\n");
    EXPECT_FALSE(read_env_database(both.path()));

    test::TempFolder laravel;
    laravel.write(".env", "APP=1\n");
    laravel.write(".env.example", "export DB_CONNECTION=mysql\n");
    EXPECT_TRUE(read_env_database(laravel.path()));

    test::TempFolder none;
    EXPECT_FALSE(read_env_database(none.path()));
    EXPECT_EQ(env_database_values(false, Login).front().first, "DB_TYPE");
    EXPECT_EQ(env_database_values(false, Login)[3].first, "DB_NAME");
}

}  // namespace
}  // namespace zephrakon::core
