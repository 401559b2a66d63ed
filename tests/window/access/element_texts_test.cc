/*
 * Checks two text helpers: one removes invisible direction controls, the other joins texts with
 * the comma of the language. The join strips its texts too, so it relies on the behaviour that the
 * first test pins down.
 */
#include "window/access/element_texts.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/encodings/text_direction.h"

namespace zephrakon::window::access {
namespace {

TEST(ElementTextsTest, StripsDirectionControls)
{
    // The controls take two or three bytes in UTF-8. Text that ends partway through such a
    // sequence has to come back unchanged, without a read past its end.
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } rows[] = {
        {"first strong isolate around letters", "\u2068abc\u2069", "abc"},
        {"marks and embeddings", "\u200Ea\u200Fb\u202Ac\u202Bd\u202Ce\u202Df\u202Eg", "abcdefg"},
        {"isolates", "\u2066x\u2067y\u2069", "xy"},
        {"arabic letter mark", "\u0645\u061C1", "\u06451"},
        {"a lone lead pair at the end stays", "ab\xE2\x80", "ab\xE2\x80"},
        {"a lone lead byte of the letter mark stays", "ab\xD8", "ab\xD8"},
        {"other punctuation of the same block stays", "a\u2014b\u2070", "a\u2014b\u2070"},
        {"arabic comma stays", "a\u060Cb", "a\u060Cb"},
        {"empty", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(core::strip_bidi_controls(row.input), row.expected);
    }
}

TEST(ElementTextsTest, JoinsTextsInTheLanguagesSeparator)
{
    // The second text is nothing but a direction mark and is empty once stripped, so it is
    // skipped: "one, three", not "one, , three".
    const std::vector<std::string> texts{"\u2068one\u2069", "\u200E", "three"};
    EXPECT_EQ(join_texts(UiLanguage::english, texts), "one, three");
    EXPECT_EQ(join_texts(UiLanguage::arabic, texts), "one\u060C three");
    EXPECT_EQ(join_texts(UiLanguage::central_kurdish, texts), "one\u060C three");
    EXPECT_EQ(join_texts(UiLanguage::english, std::vector<std::string>{}), "");
}

}  // namespace
}  // namespace zephrakon::window::access
