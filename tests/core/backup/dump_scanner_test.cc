#include "core/backup/dump_scanner.h"

#include <gtest/gtest.h>

#include "core/backup/dump_splitter.h"
#include "tests/support/temp_folder.h"

namespace zephrakon::core {
namespace {

// Feeds the lines to one scanner; the lines as they came out, or the refusal.
struct Scanned {
    std::vector<std::string> lines;
    std::string error;
};

Scanned scan(const std::vector<std::string>& lines)
{
    DumpLineScanner scanner;
    Scanned result;
    for (std::string line : lines) {
        if (!scanner.line(line, result.error))
            return result;
        result.lines.push_back(line);
    }
    return result;
}

std::string command_refusal(const std::string& word)
{
    return "its database.sql holds a command for the mariadb program itself (" + word +
        "), which Zephrakon doesn't run";
}

TEST(DumpLineScanner, AcceptsDumpsAndEmptiesSwitchesToOtherDatabases)
{
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"the sandbox line",
         {"/*M!999999\\- enable the sandbox mode */", "SELECT 1;"},
         {"/*M!999999\\- enable the sandbox mode */", "SELECT 1;"}},
        {"use and create database",
         {"USE `other`;", "CREATE DATABASE /*!32312 IF NOT EXISTS*/ `other`;", "/*!40000 CREATE DATABASE x */;"},
         {"", "", ""}},
        {"the same words inside a value",
         {"INSERT INTO t VALUES ('first", "USE other;", "source x');"},
         {"INSERT INTO t VALUES ('first", "USE other;", "source x');"}},
        {"a second line of a statement", {"SELECT", "source", ";"}, {"SELECT", "source", ";"}},
        {"client words after a comment",
         {"-- \\! rm -rf /", "SELECT '\\! x';"},
         {"-- \\! rm -rf /", "SELECT '\\! x';"}},
        {"a delimiter",
         {"DELIMITER ;;", "CREATE TRIGGER t BEFORE INSERT ON x FOR EACH ROW SET @a = 1;", "END ;;", "source"},
         {}},
        {"definers",
         {"/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */",
          "CREATE DEFINER=`root`@`%` PROCEDURE `p`() SELECT 1;"},
         {"/*!50013 SQL SECURITY DEFINER */", "CREATE PROCEDURE `p`() SELECT 1;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scanned scanned = scan(row.lines);
        if (row.expected.empty()) {
            // The statement after ";;" only ends at ";;": the word is then refused at the start.
            EXPECT_EQ(scanned.error, command_refusal("source"));
            continue;
        }
        EXPECT_EQ(scanned.error, "");
        EXPECT_EQ(scanned.lines, row.expected);
    }
}

TEST(DumpLineScanner, RefusesClientCommandsAndUnsafeStatementEnds)
{
    const std::string bad_end = "its database.sql changes the statement end in a way Zephrakon doesn't run";
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::string message;
    };
    const Row rows[] = {
        {"source", {"source /etc/passwd"}, command_refusal("source")},
        {"system in capitals", {"SYSTEM id;"}, command_refusal("system")},
        {"a backslash command", {"SELECT 1; \\! id"}, command_refusal("\\!")},
        {"a backslash at the end", {"SELECT 1 \\"}, command_refusal("\\")},
        {"a backslash delimiter", {"DELIMITER \\"}, bad_end},
        {"no delimiter", {"DELIMITER   "}, bad_end},
        // Under NO_BACKSLASH_ESCAPES the string ends at the quote after the backslash, and the
        // client runs what follows as its own command.
        {"a string that ends early without backslash escapes",
         {"SET sql_mode='NO_BACKSLASH_ESCAPES';", "INSERT INTO t VALUES ('a\\');", "\\! id", "');"},
         command_refusal("\\!")},
        // Read with backslash escapes the string goes on over the next line; without them it
        // ends, and the next line starts a statement.
        {"a statement start hidden by an escaped quote",
         {"INSERT INTO t VALUES ('x\\');", "source /tmp/x", "');"},
         command_refusal("source")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scan(row.lines).error, row.message);
    }
}

TEST(StripDefiners, RemovesOnlyTheClause)
{
    EXPECT_EQ(strip_definers("CREATE DEFINER=\"u\"@\"h\" VIEW v"), "CREATE VIEW v");
    EXPECT_EQ(strip_definers("CREATE DEFINER=root@localhost*/"), "CREATE */");
    EXPECT_EQ(strip_definers("SQL SECURITY DEFINER"), "SQL SECURITY DEFINER");
    EXPECT_EQ(strip_definers("x DEFINER=`u"), "x ");
}

class DumpSplitterTest : public ::testing::Test {
protected:
    // Splits `dump` fed in blocks of `block` bytes; the two files' texts, or the refusal.
    std::pair<std::string, std::string> split(std::string_view dump, std::size_t block, bool& extras,
                                              std::string& error)
    {
        DumpSplitter splitter;
        if (!splitter.open(temp_ / "load.sql", temp_ / "load-extras.sql", "shop_db", error))
            return {};
        for (std::size_t at = 0; at < dump.size(); at += block)
            if (!splitter.feed(dump.substr(at, block), error))
                return {};
        if (!splitter.finish(error))
            return {};
        extras = splitter.wrote_extras();
        return {test::read_text(temp_ / "load.sql"), test::read_text(temp_ / "load-extras.sql")};
    }

    test::TempFolder temp_;
};

TEST_F(DumpSplitterTest, SplitsAtTheRoutinesAndGivesTheSameFilesForAnyBlocks)
{
    const std::string dump = "USE `other`;\r\nINSERT INTO t VALUES (1);\n--\n-- Dumping routines for database 'x'\n"
                             "CREATE DEFINER=`a`@`b` PROCEDURE p() SELECT 1;\nSELECT 2;";
    bool extras = false;
    std::string error;
    const auto whole = split(dump, dump.size(), extras, error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(extras);
    EXPECT_EQ(whole.first,
              "DROP DATABASE IF EXISTS `shop_db`;\n"
              "CREATE DATABASE `shop_db` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n"
              "USE `shop_db`;\n\nINSERT INTO t VALUES (1);\n--\n");
    EXPECT_EQ(whole.second,
              "USE `shop_db`;\n-- Dumping routines for database 'x'\nCREATE PROCEDURE p() SELECT 1;\n"
              "SELECT 2;\n");
    bool byte_extras = false;
    EXPECT_EQ(split(dump, 1, byte_extras, error), whole);
    EXPECT_TRUE(byte_extras);

    const auto plain = split("SELECT 1;\n", 4, extras, error);
    EXPECT_FALSE(extras);
    EXPECT_EQ(plain.second, "USE `shop_db`;\n");
}

TEST_F(DumpSplitterTest, ARefusedLineStopsTheSplit)
{
    bool extras = false;
    std::string error;
    (void)split("SELECT 1;\nsource /etc/passwd\n", 7, extras, error);
    EXPECT_EQ(error, command_refusal("source"));
    bool has_extras = false;
    EXPECT_FALSE(split_dump_file(temp_ / "missing.sql", temp_ / "a.sql", temp_ / "b.sql", "x", has_extras, error));
    EXPECT_EQ(error, "can't read " + (temp_ / "missing.sql").string());
}

}  // namespace
}  // namespace zephrakon::core
