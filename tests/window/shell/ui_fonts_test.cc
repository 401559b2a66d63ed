/*
 * Checks that fonts get pixel heights scaled to the dpi and family lists cut down to what is
 * installed, and that the scaling arithmetic rounds as expected. The installed families come from
 * a lookup passed in, so the results don't depend on the machine.
 */
#include "window/shell/ui_fonts.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "window/shell/dpi_scale.h"

namespace zephrakon::window {
namespace {

// The set is moved into the returned function, which therefore stays valid after the caller's set
// is gone.
FontLookup installed(std::set<std::string> families)
{
    return
        [families = std::move(families)](std::string_view family) { return families.count(std::string(family)) != 0; };
}

TEST(UiFontsTest, HeightsScaleWithTheDpi)
{
    UiFonts fonts;
    make_fonts(fonts, 144, FontScript::latin, installed({"Noto Sans", "Noto Sans Arabic UI", "DejaVu Sans Mono"}));
    EXPECT_EQ(fonts.semibold20.pixel_height, 30);
    EXPECT_EQ(fonts.semibold20.weight, 600);
    EXPECT_EQ(fonts.regular13.pixel_height, 20);  // 19.5 rounds up
    EXPECT_EQ(fonts.regular13.weight, 400);
    // The base height is 11.5, not a whole number: 11.5 * 1.5 = 17.25 here, and 12 at 96 dpi.
    EXPECT_EQ(fonts.mono.pixel_height, 17);  // 17.25
    EXPECT_EQ(fonts.mono.family, "DejaVu Sans Mono");
    EXPECT_EQ(fonts.semibold14.family, "Noto Sans, Noto Sans Arabic UI");
    EXPECT_FALSE(fonts.icons.valid());
    // Making the fonts again in the same object must replace the earlier heights, as happens when
    // the dpi changes.
    make_fonts(fonts, 96, FontScript::latin, installed({}));
    EXPECT_EQ(fonts.mono.pixel_height, 12);  // 11.5 rounds up
    EXPECT_EQ(fonts.semibold24.pixel_height, 24);
}

TEST(UiFontsTest, FamiliesFallBackToWhatIsInstalled)
{
    struct Row {
        const char* name;
        FontScript script;
        std::set<std::string> families;
        const char* text;
        const char* mono;
    };
    // The text list is in order of preference, and missing families are left out of it. The
    // generic names appear only when none of the wanted families is installed.
    const Row rows[] = {
        {"Arabic script puts the Arabic face first",
         FontScript::arabic,
         {"Noto Sans", "Noto Sans Arabic UI", "Noto Sans Mono"},
         "Noto Sans Arabic UI, Noto Sans",
         "Noto Sans Mono"},
        {"without the Arabic face", FontScript::arabic, {"Noto Sans"}, "Noto Sans", "Monospace"},
        {"nothing installed", FontScript::latin, {}, "Sans", "Monospace"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        UiFonts fonts;
        make_fonts(fonts, 96, row.script, installed(row.families));
        EXPECT_EQ(fonts.regular14.family, row.text);
        EXPECT_EQ(fonts.mono.family, row.mono);
    }
}

TEST(DpiScaleTest, MulDivRoundsHalvesAwayFromZero)
{
    // 23 * 144 / 192 is 17.25, which rounds down; 1.5 and -1.5 round to 2 and -2.
    EXPECT_EQ(mul_div(23, 144, 192), 17);
    EXPECT_EQ(mul_div(1, 3, 2), 2);
    EXPECT_EQ(mul_div(-1, 3, 2), -2);
    // A zero divisor gives -1 and doesn't trap.
    EXPECT_EQ(mul_div(5, 1, 0), -1);
    EXPECT_EQ(scale_length(12, 144), 18);
    EXPECT_EQ(scale_length(24, 192), 48);
}

}  // namespace
}  // namespace zephrakon::window
