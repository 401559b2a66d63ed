/*
 * Checks the path reader behind the brand mark, the setup's texts, and the rule for skipping the
 * licence page. The path rows go through shape, which turns parsed figures into one line of text,
 * so a refused path and a wrong point both show as a plain string difference. The licence rule and
 * the percent text are tested as plain functions, without a SetupWindow object.
 */
#include "setup/brand_mark.h"

#include <gtest/gtest.h>

#include "setup/setup_texts.h"
#include "setup/setup_window.h"

namespace zephrakon::setup {
namespace {

// Each figure as "start; c1 c2 end; ..." with a trailing " z" when closed, numbers rounded to 2 places.
std::string shape(const std::optional<std::vector<PathFigure>>& figures)
{
    if (!figures)
        return "refused";
    std::string text;
    for (const PathFigure& figure : *figures) {
        if (!text.empty())
            text += " | ";
        // Point 0 is the start, and each three after it are one cubic segment: two control points
        // and an end. An index that leaves 1 when divided by 3, such as 1 or 4, therefore opens a
        // new segment.
        for (std::size_t index = 0; index < figure.points.size(); ++index) {
            char point[64];
            std::snprintf(point, sizeof point, "%s%.2f,%.2f",
                          index == 0           ? ""
                              : index % 3 == 1 ? "; "
                                               : " ",
                          figure.points[index].x, figure.points[index].y);
            text += point;
        }
        if (figure.closed)
            text += " z";
    }
    return text;
}

TEST(BrandMark, ReadsTheSvgPathDataItDrawsAndRefusesTheRest)
{
    // A line gets control points at its thirds, so 0 to 10 gives 3.33 and 6.67. S mirrors the last
    // control point through the current point: 2 * 3 - 2 = 4. In the refused rows one bad command
    // or number drops the whole path, not just the part after it.
    const struct {
        const char* name;
        const char* data;
        const char* expected;
    } rows[] = {
        {"lines become cubic segments, z closes", "M0,0 10,0 10,10z",
         "0.00,0.00; 3.33,0.00 6.67,0.00 10.00,0.00; 10.00,3.33 10.00,6.67 10.00,10.00 z"},
        {"relative moveto repeats as relative lines", "m10 10 5 0", "10.00,10.00; 11.67,10.00 13.33,10.00 15.00,10.00"},
        {"S reflects the last control point", "M0 0 C1 1 2 2 3 3 S5 5 6 6",
         "0.00,0.00; 1.00,1.00 2.00,2.00 3.00,3.00; 4.00,4.00 5.00,5.00 6.00,6.00"},
        {"a line after z starts a figure at the subpath start", "M0 0 Z L5 5",
         "0.00,0.00 z | 0.00,0.00; 1.67,1.67 3.33,3.33 5.00,5.00"},
        {"exponents", "M1e2 1E+1", "100.00,10.00"},
        {"numbers run together", "M-.5-2.25 h1", "-0.50,-2.25; -0.17,-2.25 0.17,-2.25 0.50,-2.25"},
        {"a line before any moveto", "L1 1", "refused"},
        {"a number first", "5 5", "refused"},
        {"arcs aren't read", "M0 0 A1 1 0 0 1 2 2", "refused"},
        {"a missing number", "M0", "refused"},
        {"an exponent without digits", "M1e 2", "refused"},
        {"nothing", "", "refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shape(parse_svg_path(row.data)), row.expected);
    }
}

TEST(BrandMark, TheArtIsCentredInItsSquareAndTheBuiltInMarkIsValid)
{
    // The art is 10 wide and 40 high, so the square takes the height, 40, and the spare 30 is
    // split evenly: left is 0 - 30 / 2 = -15.
    const BrandMark tall = build_brand_mark("M0 0 10 0 10 40z", "M0 0 1 1");
    ASSERT_TRUE(tall.valid);
    EXPECT_DOUBLE_EQ(tall.side, 40);
    EXPECT_DOUBLE_EQ(tall.left, -15);
    EXPECT_DOUBLE_EQ(tall.top, 0);
    // One path that can't be read makes the whole mark invalid, even though the other one parses.
    EXPECT_FALSE(build_brand_mark("M0 0 10 0", "Q1 1").valid);
    EXPECT_TRUE(brand_mark().valid);
    EXPECT_EQ(brand_mark().white.size(), 2u);
}

TEST(SetupTexts, FillsArgumentsAndPicksTheLanguageOfTheLocale)
{
    EXPECT_EQ(setup_text_format(SetupLanguage::english, SetupText::update_lead, {"0.1.0", "0.2.0"}),
              "Zephrakon 0.1.0 is installed. This updates it to 0.2.0.");
    EXPECT_EQ(setup_text_format(SetupLanguage::arabic, SetupText::version_line, {"0.2.0"}), "الإصدار 0.2.0 · Tollvane");
    // The loop runs up to SetupText::count, so count has to stay last in the enumeration for a
    // newly added text to be checked in all three languages.
    for (std::size_t id = 0; id < static_cast<std::size_t>(SetupText::count); ++id) {
        SCOPED_TRACE(id);
        for (const auto language : {SetupLanguage::english, SetupLanguage::arabic, SetupLanguage::central_kurdish})
            EXPECT_FALSE(setup_text(language, static_cast<SetupText>(id)).empty());
    }
}

TEST(SetupWindow, AnUpdateSkipsTheLicencePageOnlyWhenTheAcceptedLicenceIsThisOne)
{
    const struct {
        const char* name;
        InstallKind kind;
        const char* stored;
        bool skipped;
    } rows[] = {
        {"a first install always shows it", InstallKind::install, "abc", false},
        {"an update of the accepted licence", InstallKind::update, "abc", true},
        {"a reinstall of the accepted licence", InstallKind::reinstall, "abc", true},
        {"an update after the licence changed", InstallKind::update, "old", false},
        {"an update with nothing accepted yet", InstallKind::update, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The package's licence is "abc" in each row; a skip needs both an earlier install and the
        // same stored hash.
        SetupState state;
        state.kind = row.kind;
        state.licence_hash = "abc";
        EXPECT_EQ(SetupWindow::licence_page_skipped(state, row.stored), row.skipped);
    }
    // The value is in thousandths and the remainder is cut off, 379 / 10 = 37, so 999 still reads
    // 99% and 100% isn't shown early.
    EXPECT_EQ(percent_text(379), "37%");
    EXPECT_EQ(percent_text(999), "99%");
}

}  // namespace
}  // namespace zephrakon::setup
