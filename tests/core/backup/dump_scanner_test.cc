/*
 * Checks the reading of a database dump line by line and its splitting into a main file and a
 * routines file. The scanner follows strings, comments, the statement end and the SQL mode across
 * lines, because these decide whether a word is data or a command to the mariadb client. It may
 * change a line, or refuse it with a message. The splitter cuts blocks of bytes into lines and
 * gives the same refusals, so its tests rely on the scanner's rules.
 */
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

// Each line is copied because the scanner edits it in place, and the edited copy is what gets
// stored. The first refusal ends the run. finish() is needed after the last line, since a switch
// such as "USE other" without its end is refused by then at the latest.
Scanned scan(const std::vector<std::string>& lines)
{
    DumpLineScanner scanner;
    Scanned result;
    for (std::string line : lines) {
        if (auto scanned = scanner.line(line); !scanned) {
            result.error = scanned.error();
            return result;
        }
        result.lines.push_back(line);
    }
    if (auto finished = scanner.finish(); !finished)
        result.error = finished.error();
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
    // A whole-line switch to another database comes out as an empty line, so the number of lines
    // stays the same. In "an escaped quote keeps the string open", the quote after the backslash
    // belongs to the value, so the source line is still data. In the row with escapes off and back
    // on, 'c:\' is a complete string under NO_BACKSLASH_ESCAPES; after the saved mode is restored,
    // 'it\'s' is one string again. The scanner therefore has to remember which variable holds
    // which mode.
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
        // mariadb-dump's escapes in strings: the quote after a backslash doesn't end the string.
        {"an apostrophe and a line feed", {"INSERT INTO `t` VALUES (1,'it\\'s\\nfine');"}, {}},
        {"a NUL byte and a backslash", {"INSERT INTO `t` VALUES ('a\\0b'),('c:\\\\'),('\\\\');"}, {}},
        {"quotes, comments and commands in values",
         {"INSERT INTO `t` VALUES ('say \\\"hi\\\"'),('-- x'),('/* x'),('# x'),('\\'; system id'),('x;');"},
         {}},
        {"an escaped quote keeps the string open", {"INSERT INTO t VALUES ('x\\');", "source /tmp/x", "');"}, {}},
        {"a backslash in a name", {"CREATE TABLE `a\\` (`b\\` INT);"}, {}},
        {"a mode with escapes off and back on",
         {"/*!50003 SET @saved_sql_mode = @@sql_mode */ ;",
          "/*!50003 SET sql_mode = 'NO_BACKSLASH_ESCAPES,STRICT_TRANS_TABLES' */ ;", "SELECT 'c:\\';",
          "/*!50003 SET sql_mode = @saved_sql_mode */ ;", "SELECT 'it\\'s';"},
         {}},
        {"a whole-line switch after a comment line", {"--x", "USE other;", "SELECT 1;"}, {"--x", "", "SELECT 1;"}},
        {"a whole-line switch split by a comment", {"USE/* c */other;"}, {""}},
        {"definers",
         {"/*!50013 DEFINER=`root`@`localhost` SQL SECURITY DEFINER */",
          "CREATE DEFINER=`root`@`%` PROCEDURE `p`() SELECT 1;"},
         {"/*!50013 SQL SECURITY DEFINER */", "CREATE PROCEDURE `p`() SELECT 1;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Scanned scanned = scan(row.lines);
        // The row is found by its name, so renaming it in the table without changing this line
        // makes it fail below.
        if (std::string_view(row.name) == "a delimiter") {
            // The statement after ";;" only ends at ";;": the word is then refused at the start.
            EXPECT_EQ(scanned.error, command_refusal("source"));
            continue;
        }
        EXPECT_EQ(scanned.error, "");
        // An empty expectation: the lines come out as they went in.
        EXPECT_EQ(scanned.lines, row.expected.empty() ? row.lines : row.expected);
    }
}

TEST(DumpLineScanner, RefusesClientCommandsAndUnsafeStatementEnds)
{
    const std::string bad_end = "its database.sql changes the statement end in a way Zephrakon doesn't run";
    const std::string switch_refusal =
        "its database.sql switches to or makes another database, which Zephrakon doesn't load";
    struct Row {
        const char* name;
        std::vector<std::string> lines;
        std::string message;
    };
    // In "a copy of the mode put back", @keep holds the mode with escapes on. Once it is restored,
    // 'a\'; leaves the string open and "\! id" is data until the next quote. The last mode turns
    // escapes off, 'a\' is complete, and "system id" starts a statement. Expecting system and not
    // \! proves both readings. A mode the scanner can't work out is refused outright, as is one
    // set beside an assignment that may fail, because the server might then keep the old mode.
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
        // The client reads the rest of the file by the mode the server reports after each statement.
        {"a mode switched later in the same line",
         {"SET sql_mode='NO_BACKSLASH_ESCAPES'; SELECT 'a\\'; \\! id"},
         command_refusal("\\!")},
        {"backslashes of double-quoted strings under ANSI_QUOTES",
         {"SET sql_mode = 'ANSI';", "SELECT \"a\\\";", "\\! id", "\";"},
         command_refusal("\\!")},
        {"a copy of the mode put back",
         {"SET @keep = @@SQL_MODE, sql_mode = \"NO_BACKSLASH_ESCAPES\";", "SET sql_mode = @keep;", "SELECT 'a\\';",
          "\\! id", "';", "SET sql_mode = 'no_backslash_escapes,ansi_quotes';", "SELECT 'a\\';", "system id"},
         command_refusal("system")},
        {"a mode built at run time",
         {"SET sql_mode = CONCAT('NO_BACKSLASH', '_ESCAPES');"},
         "its database.sql changes the SQL mode in a way Zephrakon can't follow, so it can't be read safely"},
        {"a mode from a variable not known to hold one",
         {"SET @m = 'NO_BACKSLASH_ESCAPES';", "SET sql_mode = @m;"},
         "its database.sql changes the SQL mode in a way Zephrakon can't follow, so it can't be read safely"},
        {"a mode beside a setting that may fail",
         {"SET sql_mode = 'NO_BACKSLASH_ESCAPES', @@global.general_log = 1;"},
         "its database.sql changes the SQL mode in a way Zephrakon can't follow, so it can't be read safely"},
        {"a mode name MariaDB doesn't know",
         {"SET sql_mode = 'NO_BACKSLASH_ESCAPES,NO_SUCH_MODE';"},
         "its database.sql changes the SQL mode in a way Zephrakon can't follow, so it can't be read safely"},
        {"statements built at run time",
         {"EXECUTE IMMEDIATE 'SELECT 1';"},
         "its database.sql runs statements it builds itself, which Zephrakon doesn't run"},
        // The client takes these as comments or statement ends where an earlier reading took them
        // for statement text, and then runs the next line's command.
        {"a line comment without a blank at a statement start", {"--x", "system id"}, command_refusal("system")},
        {"a line comment after a statement end", {"select 1; -- c", "system id"}, command_refusal("system")},
        {"a block comment after a statement end", {"select 1; /* c */", "system id"}, command_refusal("system")},
        {"a hash comment after a statement end", {"select 1; # c", "system id"}, command_refusal("system")},
        {"a comment opening inside a line comment", {"--x /*", "\\! id"}, command_refusal("\\!")},
        {"a quote inside a line comment", {"--x '", "\\! id"}, command_refusal("\\!")},
        {"a command after a statement end on the same line", {"SELECT 1; system id;"}, command_refusal("system")},
        {"a delimiter command after a comment", {"/* c */ delimiter $$;"}, bad_end},
        {"the delimiter up to the first space",
         {"DELIMITER ;; junk", "SELECT 1;;", "source x"},
         command_refusal("source")},
        // A switch to another database that isn't a line of its own can't be emptied.
        {"a switch after a comment on its line", {"/* c */ USE other; SELECT 1;"}, switch_refusal},
        {"a switch after a statement on its line", {"SELECT 1; USE other;"}, switch_refusal},
        {"a switch inside an executable comment with more", {"/*!40101 USE other */; SELECT 1;"}, switch_refusal},
        {"a switch over two lines", {"USE", "other;"}, switch_refusal},
        {"a switch without its end at the end", {"SELECT 1;", "USE other"}, switch_refusal},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(scan(row.lines).error, row.message);
    }
}

TEST(StripDefiners, RemovesOnlyTheClause)
{
    // The blank after the clause goes with it, which leaves a single one between CREATE and VIEW.
    EXPECT_EQ(strip_definers("CREATE DEFINER=\"u\"@\"h\" VIEW v"), "CREATE VIEW v");
    // An unquoted host name ends before the comment's end mark. Taking that mark too would leave
    // an executable comment open.
    EXPECT_EQ(strip_definers("CREATE DEFINER=root@localhost*/"), "CREATE */");
    // Without an equals sign the word is no definer clause, so the security setting stays.
    EXPECT_EQ(strip_definers("SQL SECURITY DEFINER"), "SQL SECURITY DEFINER");
    // A quoted name that never closes takes the rest of the text with it.
    EXPECT_EQ(strip_definers("x DEFINER=`u"), "x ");
}

class DumpSplitterTest : public ::testing::Test {
protected:
    // Splits `dump` fed in blocks of `block` bytes; the two files' texts, or the refusal.
    std::pair<std::string, std::string> split(std::string_view dump, std::size_t block, bool& extras,
                                              std::string& error)
    {
        DumpSplitter splitter;
        auto done = splitter.open(temp_ / "load.sql", temp_ / "load-extras.sql", "shop_db");
        // `done` is tested before each block, so nothing is fed after a refusal. substr shortens
        // the last block. `block` must not be 0 for a dump with text, or the loop would never
        // advance.
        for (std::size_t at = 0; done && at < dump.size(); at += block)
            done = splitter.feed(dump.substr(at, block));
        // Writes out a last line that has no line feed; without this call "SELECT 2;" at the end
        // of a dump would be missing.
        if (done)
            done = splitter.finish();
        // `extras` is set only on success and `error` only on a refusal; the other one keeps the
        // caller's earlier value.
        if (!done) {
            error = done.error();
            return {};
        }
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
    // The emptied USE line leaves the blank line before INSERT. The "--" above the routines
    // heading is already written when the heading is recognised, so it stays in the main file and
    // the heading opens the second one.
    EXPECT_EQ(whole.first,
              "SET SESSION sql_mode='';\n"
              "DROP DATABASE IF EXISTS `shop_db`;\n"
              "CREATE DATABASE `shop_db` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;\n"
              "USE `shop_db`;\n\nINSERT INTO t VALUES (1);\n--\n");
    // This file selects the database but doesn't drop or create it, which would remove the tables
    // loaded by the main file.
    EXPECT_EQ(whole.second,
              "SET SESSION sql_mode='';\nUSE `shop_db`;\n-- Dumping routines for database 'x'\nCREATE PROCEDURE p() "
              "SELECT 1;\n"
              "SELECT 2;\n");
    bool byte_extras = false;
    // One-byte blocks part every line break, including the \r\n, and every keyword, so lines must
    // be put together across calls.
    EXPECT_EQ(split(dump, 1, byte_extras, error), whole);
    EXPECT_TRUE(byte_extras);

    const auto plain = split("SELECT 1;\n", 4, extras, error);
    EXPECT_FALSE(extras);
    // Without a routines heading the second file still exists, holding just its opening lines.
    EXPECT_EQ(plain.second, "SET SESSION sql_mode='';\nUSE `shop_db`;\n");
}

// The routines part runs in a session of its own: the dump's opening SET lines come first there,
// so that its closing lines find the values they put back, and its reading starts afresh.
TEST_F(DumpSplitterTest, TheRoutinesPartGetsTheOpeningSettingsAndAFreshReading)
{
    const std::string settings = "/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;\n"
                                 "/*!40101 SET NAMES utf8mb4 */;\n"
                                 "/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;\n";
    const std::string dump = "/*M!999999\\- enable the sandbox mode */ \n-- MariaDB dump\n\n" + settings +
        "\nCREATE TABLE t (a TEXT);\n/*!40101 SET @later = 1 */;\n"
        "SET sql_mode='NO_BACKSLASH_ESCAPES';\nINSERT INTO t VALUES ('a\\');\n"
        "--\n-- Dumping routines for database 'x'\n--\nSELECT 'b\\'s';\n"
        "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n";
    bool extras = false;
    std::string error;
    const auto files = split(dump, 5, extras, error);
    ASSERT_EQ(error, "");
    // The first statement began at the sandbox line: the client sends it with the lines between.
    EXPECT_EQ(files.second,
              "SET SESSION sql_mode='';\nUSE `shop_db`;\n/*M!999999 enable the sandbox mode */ \n\n\n" + settings +
                  "-- Dumping routines for database 'x'\n--\nSELECT 'b\\'s';\n"
                  "/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;\n");

    // The main part's mode doesn't carry over: there the backslash ends no string.
    (void)split("SELECT 1;\nSET sql_mode='NO_BACKSLASH_ESCAPES';\n-- Dumping events for database 'x'\nSELECT "
                "'a\\';\nsource x\n",
                7, extras, error);
    // With escapes on, 'a\'; leaves the string open and "source x" is part of it. Had the main
    // part's mode stayed, this would be a refusal. A string still open at the end isn't one.
    EXPECT_EQ(error, "");
}

TEST_F(DumpSplitterTest, ARefusedLineStopsTheSplit)
{
    bool extras = false;
    std::string error;
    (void)split("SELECT 1;\nsource /etc/passwd\n", 7, extras, error);
    // Blocks of 7 bytes cut the word into "sour" and "ce", and it is still recognised.
    EXPECT_EQ(error, command_refusal("source"));
    const auto missing = split_dump_file(temp_ / "missing.sql", temp_ / "a.sql", temp_ / "b.sql", "x");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "can't read " + (temp_ / "missing.sql").string());
}

}  // namespace
}  // namespace zephrakon::core
