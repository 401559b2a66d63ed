/*
 * Checks that display_text turns text from a backup into one line without control characters,
 * invisible characters or broken UTF-8.
 */
#include "core/backup/display_text.h"

#include <gtest/gtest.h>

namespace zephrakon::core {
namespace {

TEST(DisplayText, OneLineWithoutHiddenCharacters)
{
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    // Carriage return and line feed each become a blank, hence two before c. The "controls" text
    // is joined from two pieces because \x7Fb would be read as one escape.
    const Row rows[] = {
        {"breaks", "a\tb\r\nc", "a b  c"},
        {"controls", std::string("a\x01\x7F") + "b", "ab"},
        {"an override", "abc\u202Edef", "abcdef"},
        {"a zero width space", "8.3\u200B", "8.3"},
        {"kept letters", "caf\u00E9 \u0645", "caf\u00E9 \u0645"},
        {"a lone lead byte at the end", "ab\xE2", "ab"},
        {"a broken sequence", "a\xE2x\xA0", "ax"},
        {"a C1 control", "a\u0085b", "ab"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(display_text(row.text), row.expected);
    }
}

}  // namespace
}  // namespace zephrakon::core
