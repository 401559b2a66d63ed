/*
 * Checks the rules that decide whether a php.ini name, a php.ini value or an extension name may be
 * used. The name and value tests are tables: each row gives an input and either no refusal or the
 * exact sentence a user would read, and a loop passes the input to the checker and compares the
 * two. Because whole sentences are compared, a change of wording in the checkers has to be made
 * here too. The extension name check answers only true or false, so it gets plain expectations. No
 * state is shared between the tests.
 */
#include "core/php/php_settings_check.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

// An empty refusal means the input is accepted. That differs from an empty sentence, which would
// be a refusal without a reason and would fail the comparison.
struct CheckRow {
    const char* name;
    std::string input;
    std::optional<std::string> refusal;
};

TEST(CheckPhpIniName, RefusesMalformedAndOwnedNames)
{
    // Names are matched without regard to case, but the refusal repeats the user's spelling, so
    // ERROR_LOG comes back in capitals. Reserved words count only as the whole name: "on" is
    // refused, while "null.off" passes.
    const std::vector<CheckRow> rows = {
        {"plain", "memory_limit", std::nullopt},
        {"mixed case", "Memory_Limit", std::nullopt},
        {"dots and dashes", "session.save-path", std::nullopt},
        {"64 characters", std::string(64, 'a'), std::nullopt},
        {"65 characters", std::string(65, 'a'),
         "\"" + std::string(65, 'a') + "\" isn't a php.ini setting name (letters, digits, _ . -)"},
        {"empty", "", "\"\" isn't a php.ini setting name (letters, digits, _ . -)"},
        {"space", "memory limit", "\"memory limit\" isn't a php.ini setting name (letters, digits, _ . -)"},
        {"equals", "a=b", "\"a=b\" isn't a php.ini setting name (letters, digits, _ . -)"},
        {"extension", "extension", "extensions are turned on and off in the extensions list, not as a php.ini value"},
        {"zend extension any case", "Zend_Extension",
         "extensions are turned on and off in the extensions list, not as a php.ini value"},
        {"extension_dir", "extension_dir", "extension_dir is set by Zephrakon and can't be changed"},
        {"error_log upper case keeps its spelling", "ERROR_LOG", "ERROR_LOG is set by Zephrakon and can't be changed"},
        {"opcache.enable", "opcache.enable",
         "opcache.enable is set by Zephrakon (opcache always on, edits seen at once) and can't be changed"},
        {"opcache.validate_timestamps", "Opcache.Validate_Timestamps",
         "Opcache.Validate_Timestamps is set by Zephrakon (opcache always on, edits seen at once) and can't be "
         "changed"},
        {"opcache.revalidate_freq", "opcache.revalidate_freq",
         "opcache.revalidate_freq is set by Zephrakon (opcache always on, edits seen at once) and can't be changed"},
        {"other opcache settings are the user's", "opcache.memory_consumption", std::nullopt},
        {"value word on", "on", "\"on\" isn't a php.ini setting name (PHP reads it as a value)"},
        {"value word in any case", "NoNe", "\"NoNe\" isn't a php.ini setting name (PHP reads it as a value)"},
        {"value word inside a name", "null.off", std::nullopt},
    };
    for (const auto& row : rows) {
        // Adds the row's name to a failure message, since the failing line is the same for the
        // whole table.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_php_ini_name(row.input), row.refusal);
    }
}

TEST(CheckPhpIniValue, RefusesWhatPhpIniWouldReadDifferently)
{
    // The four sentences below are shared by several rows. They differ in what triggers them: a
    // special character outside quotes, a bad character inside quotes, misplaced operators, and a
    // value word mixed with other text.
    const std::string quote_rule = "put the value in double quotes when it contains = ; \" ' { } [ ] or `";
    const std::string inner_quote_rule = "a value in double quotes can't contain another \" or end with \\";
    const std::string operator_rule =
        "put the value in double quotes unless its ( ) & | ^ ~ ! make an expression such as E_ALL & ~E_NOTICE";
    const std::string word_rule =
        "put the value in double quotes when on, off, yes, no, true, false, null or none is only part of it";
    // Double quotes lift the rules on special characters, operators and value words, but not the
    // ban on $, so "$x" is refused even when quoted. A lone double quote doesn't count as a quoted
    // value, because one character can't both open and close it. In the row ending in a backslash
    // the value is "C:\" with its quotes, where the backslash would escape the closing quote.
    // Blanks around a value word don't matter, as " Off " shows.
    const std::vector<CheckRow> rows = {
        {"empty", "", std::nullopt},
        {"plain", "1024M", std::nullopt},
        {"1000 bytes", std::string(1000, 'x'), std::nullopt},
        {"1001 bytes", std::string(1001, 'x'), "the value is longer than 1000 characters"},
        {"tab", "a\tb", "the value must be one line, with no control characters"},
        {"line feed", "a\n", "the value must be one line, with no control characters"},
        {"delete", "a\x7f", "the value must be one line, with no control characters"},
        {"dollar", "$HOME", "the value can't contain $"},
        {"dollar inside quotes", "\"$x\"", "the value can't contain $"},
        {"equals unquoted", "a=b", quote_rule},
        {"equals quoted", "\"a=b\"", std::nullopt},
        {"semicolon", "a;b", quote_rule},
        {"apostrophe", "it's", quote_rule},
        {"brace", "{x}", quote_rule},
        {"bracket", "x[0]", quote_rule},
        {"backtick", "`x`", quote_rule},
        {"lone double quote", "\"", quote_rule},
        {"empty quotes", "\"\"", std::nullopt},
        {"quoted with inner quote", "\"a\"b\"", inner_quote_rule},
        {"quoted ending in backslash", "\"C:\\\"", inner_quote_rule},
        {"utf-8 text", "Europe/Zürich", std::nullopt},
        {"default charset", "\"UTF-8\"", std::nullopt},
        {"expression", "E_ALL & ~E_DEPRECATED & ~E_STRICT", std::nullopt},
        {"brackets", "~(E_NOTICE | E_WARNING) & E_ALL", std::nullopt},
        {"value word alone", " Off ", std::nullopt},
        {"blanks only", "   ", std::nullopt},
        {"closing bracket after text", "1G)", operator_rule},
        {"bracket left open", "E_ALL & ~(E_NOTICE", operator_rule},
        {"bracket after text", "f(x)", operator_rule},
        {"operator at the end", "E_ALL |", operator_rule},
        {"negation after text", "a !", operator_rule},
        {"quoted operators", "\"1G)\"", std::nullopt},
        {"value word beside text", "on demand", word_rule},
        {"value word in an expression", "E_ALL & ~none", word_rule},
        {"quoted value words", "\"yes or no\"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(check_php_ini_value(row.input), row.refusal);
    }
}

// Stricter than the rule for setting names: capitals, dashes and dots aren't in the permitted set,
// and the limit is 32 characters instead of 64.
TEST(IsExtensionName, LowerCaseDigitsAndUnderscoreUpTo32)
{
    EXPECT_TRUE(is_extension_name("intl"));
    EXPECT_TRUE(is_extension_name("pdo_mysql"));
    EXPECT_TRUE(is_extension_name(std::string(32, 'a')));
    EXPECT_FALSE(is_extension_name(std::string(33, 'a')));
    EXPECT_FALSE(is_extension_name(""));
    EXPECT_FALSE(is_extension_name("Intl"));
    EXPECT_FALSE(is_extension_name("-gd"));
    EXPECT_FALSE(is_extension_name("g d"));
    // The last two bytes are é in UTF-8. They lie outside ASCII, so a letter test that depends on
    // the locale could give a different answer here.
    EXPECT_FALSE(is_extension_name("gd\xc3\xa9"));
}

}  // namespace
}  // namespace zephrakon::core
