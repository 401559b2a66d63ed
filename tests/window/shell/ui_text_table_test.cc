/*
 * Checks the whole table of interface texts in English, Arabic and Central Kurdish, row by row.
 * Small helpers scan the UTF-8 bytes of a text for placeholders, direction marks and letters, and
 * one of them describes the first fault in how Latin words are wrapped inside right-to-left text.
 * That helper has a test of its own, since the table test only shows that it finds nothing. The
 * remaining tests pin the wording of some rows and the link between a row's id and its place in
 * the table.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window/shell/ui_text_rows.h"

namespace zephrakon::window {
namespace {

// The placeholders of a text in order: each "{d}" as its digit.
std::string placeholders(std::string_view text)
{
    std::string digits;
    // Written as index + 2 < size because size - 2 would wrap round for a text shorter than two
    // bytes. "{0} · {1}" gives "01"; "{10}" gives nothing, as only one digit is recognised.
    for (std::size_t index = 0; index + 2 < text.size(); ++index) {
        if (text[index] == '{' && text[index + 2] == '}' && text[index + 1] >= '0' && text[index + 1] <= '9')
            digits.push_back(text[index + 1]);
    }
    return digits;
}

bool has_direction_mark(std::string_view text)
{
    for (const std::string_view mark : {"\u202A", "\u202B", "\u202C", "\u2066", "\u2069"}) {
        if (text.find(mark) != std::string_view::npos)
            return true;
    }
    return false;
}

// Empty when every Latin letter stands inside U+202A ... U+202C or U+2066 ... U+2069, neither
// nests and each is closed, and no two embeddings have only neutral characters between them
// (there the rules of Unicode's bidirectional algorithm read the neutrals left to right, and the
// two runs with them as one, in the wrong order: "(" and ":" of "Apache (.htaccess ...)"); else
// what is wrong and where.
std::string latin_run_fault(std::string_view text)
{
    const std::string_view neutrals = " ()[],.:;/-";
    // Points at a string literal, so the view stays valid from one round to the next.
    std::string_view closer;  // what ends the run we are in; empty outside one
    // The byte just after the last closed embedding, or npos when there is none to compare with.
    std::size_t last_pop = std::string_view::npos;
    // Goes byte by byte. That is sound in UTF-8: the bytes of a longer character are never ASCII
    // letters, and a mark can't match from the middle of another character.
    for (std::size_t index = 0; index < text.size(); ++index) {
        const std::string_view rest = text.substr(index);
        const bool embedding = rest.starts_with("\u202A");
        if (embedding || rest.starts_with("\u2066")) {
            if (!closer.empty())
                return "nested embedding at byte " + std::to_string(index);
            // Also catches two embeddings with nothing at all between them, as the empty stretch
            // has no other character either. A placeholder between them does separate them, since
            // braces and digits aren't in the list.
            if (embedding && last_pop != std::string_view::npos &&
                text.substr(last_pop, index - last_pop).find_first_not_of(neutrals) == std::string_view::npos)
                return "embeddings joined by neutrals at byte " + std::to_string(index);
            closer = embedding ? "\u202C" : "\u2069";
        } else if (rest.starts_with("\u202C") || rest.starts_with("\u2069")) {
            // The closer must match the opener: an isolate ended by U+202C is a fault even though
            // a run is open.
            if (closer.empty() || !rest.starts_with(closer))
                return "pop without embedding at byte " + std::to_string(index);
            closer = {};
            // U+202C is three bytes long, hence the 3. After an isolate the place is forgotten,
            // because isolates don't join with what stands next to them.
            last_pop = rest.starts_with("\u202C") ? index + 3 : std::string_view::npos;
        } else if (rest.starts_with("\u202B")) {
            return "right-to-left embedding at byte " + std::to_string(index);
        } else if (((text[index] >= 'A' && text[index] <= 'Z') || (text[index] >= 'a' && text[index] <= 'z')) &&
                   closer.empty()) {
            return "bare Latin letter at byte " + std::to_string(index);
        }
    }
    // The loop only sees marks that are there, so a missing closer shows up here, at the end.
    return closer.empty() ? "" : "embedding left open";
}

bool contains_any(std::string_view text, std::initializer_list<std::string_view> letters)
{
    for (const std::string_view letter : letters) {
        if (text.find(letter) != std::string_view::npos)
            return true;
    }
    return false;
}

TEST(UiTextTable, EveryRowKeepsItsPlaceholdersInAllThreeLanguages)
{
    std::size_t templates = 0;
    for (const UiTextRow& row : ui_text_rows()) {
        SCOPED_TRACE("row " + std::to_string(row.id));
        EXPECT_FALSE(row.english.empty());
        EXPECT_FALSE(row.arabic.empty());
        EXPECT_FALSE(row.central_kurdish.empty());
        const std::string english = placeholders(row.english);
        // Order counts as well as number: a translation that puts {1} before {0} fails.
        EXPECT_EQ(placeholders(row.arabic), english);
        EXPECT_EQ(placeholders(row.central_kurdish), english);
        // Only {0}, {1} and {2} are used in any row.
        EXPECT_EQ(english.find_first_not_of("012"), std::string::npos) << english;
        EXPECT_FALSE(has_direction_mark(row.english));
        for (const std::string_view text : {row.english, row.arabic, row.central_kurdish})
            EXPECT_EQ(text.data()[text.size()], '\0');
        templates += english.empty() ? 0 : 1;
    }
    // The number of rows with at least one placeholder. Adding or removing such a row means
    // changing it here.
    EXPECT_EQ(templates, 221u);
}

TEST(UiTextTable, RightToLeftColumnsWrapLatinRunsAndMirrorArrows)
{
    for (const UiTextRow& row : ui_text_rows()) {
        SCOPED_TRACE("row " + std::to_string(row.id));
        // These three rows must hold no marks at all, so the check for wrapped Latin runs can't
        // apply to them.
        const bool licences_heading = row.id >= 397 && row.id <= 399;
        const bool english_arrow = row.english.find("\u2192") != std::string_view::npos;
        for (const std::string_view text : {row.arabic, row.central_kurdish}) {
            if (licences_heading)
                EXPECT_FALSE(has_direction_mark(text)) << "the licences text goes to a plain file";
            else
                EXPECT_EQ(latin_run_fault(text), "");
            EXPECT_EQ(text.find("\u2192"), std::string_view::npos) << "an arrow that points the English way";
            // Works both ways: a left arrow must be there when the English has a right arrow, and
            // must not be there when it hasn't.
            EXPECT_EQ(text.find("\u2190") != std::string_view::npos, english_arrow);
        }
    }
}

TEST(UiTextTable, EachColumnKeepsItsOwnAlphabet)
{
    // Arabic yeh, kaf, teh marbuta and alef maksura have Kurdish twins that Sorani writes instead;
    // the Kurdish-only letters have no place in Arabic.
    for (const UiTextRow& row : ui_text_rows()) {
        SCOPED_TRACE("row " + std::to_string(row.id));
        EXPECT_FALSE(contains_any(row.central_kurdish, {"\u064A", "\u0643", "\u0629", "\u0649"}));
        EXPECT_FALSE(contains_any(row.arabic,
                                  {"\u06CC", "\u06A9", "\u06D5", "\u06C6", "\u06B5", "\u0695", "\u06AF", "\u067E",
                                   "\u0686", "\u0698", "\u06A4"}));
    }
}

TEST(UiTextTable, RowsTheDesignFixes)
{
    // Below 540 a row's id is its index, so these rows can be read straight from the table. Row
    // 605 lies past that point and has to be looked up by id.
    const auto rows = ui_text_rows();
    EXPECT_EQ(rows[20].arabic, "يعمل: {0} · نائم: {1}");
    EXPECT_EQ(rows[20].central_kurdish, "کار دەکات: {0} · خەوتووە: {1}");
    EXPECT_EQ(rows[372].arabic, "اللغة");
    EXPECT_EQ(rows[404].central_kurdish, "زمان");
    EXPECT_EQ(rows[410].arabic, "السورانية");
    EXPECT_EQ(rows[410].central_kurdish, "سۆرانی");
    EXPECT_EQ(rows[13].arabic, "جارٍ الاتصال بـ \u202AZephrakon\u202C…");
    EXPECT_EQ(ui_text_row(605)->english, "{0} \u2192 {1}. Close editors and terminals that use it first.");
    EXPECT_EQ(rows[379].english, "Start when I log in");
    EXPECT_EQ(rows[490].english, "Also move the project folder to the Trash");
}

TEST(UiTextTable, TheLatinRunCheckCatchesEachFault)
{
    // The offsets are in bytes: three Arabic letters of two bytes and a space put the bare word at
    // 7, and a mark, "PHP" and a mark put the stray letter at 9.
    const struct {
        const char* name;
        std::string text;
        std::string fault;
    } rows[] = {
        {"wrapped product name", "مثل \u202AZephrakon\u202C", ""},
        {"no Latin at all", "المشاريع {0}", ""},
        {"a bare word", "مثل Zephrakon", "bare Latin letter at byte 7"},
        {"a letter after the pop", "\u202APHP\u202Cx", "bare Latin letter at byte 9"},
        {"nested embeddings", "\u202A\u202Aa\u202C\u202C", "nested embedding at byte 3"},
        {"a pop without an embedding", "a\u202C", "bare Latin letter at byte 0"},
        {"a lone pop", "\u202C", "pop without embedding at byte 0"},
        {"left open", "\u202APHP", "embedding left open"},
        {"a right-to-left embedding", "\u202B", "right-to-left embedding at byte 0"},
        {"two embeddings with a bracket between", "\u202AApache\u202C (\u202A.htaccess\u202C کار دەکات)",
         "embeddings joined by neutrals at byte 14"},
        {"two isolates with a bracket between", "\u2066Apache\u2069 (\u2066.htaccess\u2069 کار دەکات)", ""},
        {"an isolate that ends in a pop", "\u2066PHP\u202C", "pop without embedding at byte 6"},
        {"two embeddings with words between", "\u202APHP\u202C و \u202Anginx\u202C", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(latin_run_fault(row.text), row.fault);
    }
}

TEST(UiTextTable, IdsAreTheirPositionsBelowTheSpareRanges)
{
    const auto rows = ui_text_rows();
    // Stops the test here if the table is too short, before the loop below reads 540 rows.
    ASSERT_GE(rows.size(), 540u);
    for (std::size_t index = 0; index < 540; ++index)
        EXPECT_EQ(rows[index].id, index);
    // From here ids may skip numbers but must keep rising, so none occurs twice.
    for (std::size_t index = 540; index < rows.size(); ++index) {
        EXPECT_GT(rows[index].id, rows[index - 1].id);
        // Compares addresses, not contents: the lookup must return the table's own row, not a
        // copy.
        EXPECT_EQ(ui_text_row(rows[index].id), &rows[index]);
    }
    // A row nobody used went; the ids after it kept their texts.
    EXPECT_EQ(ui_text_row(540), nullptr);
    EXPECT_EQ(
        ui_text_row(541)->english,
        "The clean-up is done, but the uninstall didn't start: {0}. Delete Zephrakon's program folder to finish.");
    // The last id before the range that starts at 850 is unused too.
    EXPECT_EQ(ui_text_row(849), nullptr);
    EXPECT_EQ(ui_text_row(850)->english, "Added to {0}. Projects open at https://name.localhost.");
}

}  // namespace
}  // namespace zephrakon::window
