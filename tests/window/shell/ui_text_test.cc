/*
 * Checks text lookup, template filling and text direction with fixed inputs and exact
 * byte-for-byte outputs; no window is needed. A lookup yields a template by language and id,
 * formatting puts arguments into it, and right-to-left languages get direction marks around each
 * argument. The tests go from lookup and formatting through the public calls to the template
 * filler on its own, so a failure in the table can be told from one in the filler. The last test
 * covers the core helpers that wrap a whole string in the same kind of marks.
 */
#include "window/shell/ui_text.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/encodings/text_direction.h"

namespace zephrakon::window {
namespace {

// U+202A opens a left-to-right embedding and U+202C closes the latest one. Both are invisible when
// drawn, so a mismatch shows up only in the bytes.
const std::string Lre = "\u202A";
const std::string Pdf = "\u202C";

TEST(UiText, LookupsByLanguageAndId)
{
    EXPECT_EQ(ui_text(UiLanguage::english, UiTextId::main_projects), "Projects");
    EXPECT_EQ(ui_text(UiLanguage::arabic, UiTextId::main_projects), "المشاريع");
    EXPECT_EQ(ui_text(UiLanguage::central_kurdish, UiTextId::main_projects), "پڕۆژەکان");
    // A language value outside the enum falls back to English instead of giving an empty text.
    EXPECT_EQ(ui_text(static_cast<UiLanguage>(7), UiTextId::main_projects), "Projects");
    EXPECT_EQ(ui_text(UiLanguage::english, UiTextId::needs), "Needs {0}");
    // Ids without a text give an empty string in all three languages, and formatting them ignores
    // the arguments. 65535 is the largest value the 16-bit loop variable can hold.
    for (const std::uint16_t id : {540, 689, 849, 1000, 65535}) {
        SCOPED_TRACE(id);
        for (const UiLanguage language : {UiLanguage::english, UiLanguage::arabic, UiLanguage::central_kurdish}) {
            EXPECT_TRUE(ui_text(language, static_cast<UiTextId>(id)).empty());
            EXPECT_EQ(ui_text_format(language, static_cast<UiTextId>(id), {"a", "b"}), "");
        }
    }
}

TEST(UiText, FormatMarksArgumentsOnlyRightToLeft)
{
    EXPECT_EQ(ui_text_format(UiLanguage::english, UiTextId::needs, {"PHP 8.3"}), "Needs PHP 8.3");
    // The expected text is built from the Arabic template itself, so a new translation doesn't
    // break the test as long as it keeps {0}. The 3 in the replacement below is the length of that
    // placeholder.
    const std::string arabic(ui_text(UiLanguage::arabic, UiTextId::needs));
    const std::size_t placeholder = arabic.find("{0}");
    ASSERT_NE(placeholder, std::string::npos);
    std::string expected = arabic;
    expected.replace(placeholder, 3, Lre + "PHP 8.3" + Pdf);
    EXPECT_EQ(ui_text_format(UiLanguage::arabic, UiTextId::needs, {"PHP 8.3"}), expected);
    // With one argument for two placeholders, {1} becomes nothing and the spaces around it stay,
    // hence the two spaces after the dot.
    EXPECT_EQ(ui_text_format(UiLanguage::english, UiTextId::running_sleeping, {"3"}), "3 running ·  sleeping");
}

TEST(UiText, FillTemplate)
{
    // Eleven arguments make index 10 exist, so {10} staying as written proves that placeholders
    // have one digit, not that an argument was missing. Counting starts at zero: {9} gives the
    // tenth argument, "j".
    const std::vector<std::string_view> eleven{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    const struct {
        const char* name;
        std::string_view text;
        ArgumentMarks marks;
        std::vector<std::string_view> arguments;
        std::string expected;
    } rows[] = {
        {"plain text", "Projects", ArgumentMarks::none, {}, "Projects"},
        {"two in order", "{0} running · {1} sleeping", ArgumentMarks::none, {"2", "1"}, "2 running · 1 sleeping"},
        {"missing argument vanishes, spaces stay",
         "{0} running · {1} sleeping",
         ArgumentMarks::none,
         {"2"},
         "2 running ·  sleeping"},
        {"marks around each argument",
         "x {0} y {1}",
         ArgumentMarks::left_to_right,
         {"a", "b"},
         "x " + Lre + "a" + Pdf + " y " + Lre + "b" + Pdf},
        {"missing argument leaves no marks", "x {1}", ArgumentMarks::left_to_right, {"a"}, "x "},
        {"two digits are copied even with eleven arguments", "{10}", ArgumentMarks::none, eleven, "{10}"},
        {"brace and digit at the end are kept", "Saved {0", ArgumentMarks::none, {"a"}, "Saved {0"},
        {"a brace and digit alone", "{1", ArgumentMarks::none, {"a", "b"}, "{1"},
        {"brace without a digit", "{a} {}", ArgumentMarks::none, {"x"}, "{a} {}"},
        {"space inside the braces", "{ 0}", ArgumentMarks::none, {"x"}, "{ 0}"},
        {"placeholder in the last three bytes", "Saved in {0}", ArgumentMarks::none, {"C"}, "Saved in C"},
        {"an argument's braces aren't read", "{0} and {1}", ArgumentMarks::none, {"{1}", "b"}, "{1} and b"},
        {"one argument used twice", "{0}/{0}", ArgumentMarks::none, {"a"}, "a/a"},
        {"unused arguments are left out", "{1}", ArgumentMarks::none, {"a", "b", "c"}, "b"},
        {"ninth placeholder", "{9}", ArgumentMarks::none, eleven, "j"},
        {"empty template", "", ArgumentMarks::left_to_right, {"a"}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fill_template(row.text, row.marks, row.arguments), row.expected);
    }
}

TEST(UiText, LanguageFacts)
{
    EXPECT_FALSE(is_rtl(UiLanguage::english));
    EXPECT_TRUE(is_rtl(UiLanguage::arabic));
    EXPECT_TRUE(is_rtl(UiLanguage::central_kurdish));
    EXPECT_EQ(language_code(UiLanguage::english), "en");
    EXPECT_EQ(language_code(UiLanguage::arabic), "ar");
    EXPECT_EQ(language_code(UiLanguage::central_kurdish), "ku");
    // The code has the same English fallback for an unknown value as the text lookup.
    EXPECT_EQ(language_code(static_cast<UiLanguage>(9)), "en");
}

TEST(TextDirection, IsolateAndForce)
{
    // U+202B opens a right-to-left embedding; U+202C closes it just as it closes the left-to-right
    // one.
    const std::string rle = "\u202B";
    // The first character with a strong direction picks the opening mark. In "12 34 مشروع" the
    // digits and spaces are passed over and the Arabic letter gives U+202B. A four-byte or
    // malformed sequence ends the walk at once with U+202A, even when Arabic follows, while an
    // arrow or a CJK character is passed over.
    const struct {
        const char* name;
        std::string text;
        std::string opening;
    } rows[] = {
        {"empty", "", Lre},
        {"latin", "Projects", Lre},
        {"digits and spaces before arabic", "12 34 مشروع", rle},
        {"digits only", "8.3", Lre},
        {"punctuation before latin", "«(Shop)", Lre},
        {"U+00DC first",
         "\xc3\x9c"
         "ber",
         Lre},
        {"hebrew", "\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", rle},
        {"arabic presentation form", "\xef\xbb\xb7", rle},
        {"U+FB1D", "\xef\xac\x9d", rle},
        {"emoji stops the walk", "\xf0\x9f\x98\x80 مشروع", Lre},
        {"lone continuation byte", "\x80 مشروع", Lre},
        {"cut-short sequence", "\xd9", Lre},
        {"symbol above U+1FFF is neutral", "\xe2\x86\x92 مشروع", rle},
        {"CJK is neutral", "\xe4\xb8\xad مشروع", rle},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The text itself stays unchanged between the marks, malformed bytes included, and an
        // empty text still gets both marks.
        EXPECT_EQ(core::isolate_direction(row.text), row.opening + row.text + Pdf);
    }
    EXPECT_EQ(core::force_ltr(""), Lre + Pdf);
    EXPECT_EQ(core::force_ltr("C:/x"), Lre + "C:/x" + Pdf);
}

}  // namespace
}  // namespace zephrakon::window
