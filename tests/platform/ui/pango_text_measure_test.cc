/*
 * Measures texts with the installed Noto fonts and compares the widths and heights with each other
 * or with loose bounds, so small differences between font versions don't matter. One test also
 * draws a text and looks for its rightmost pixel, which ties the measured width to what reaches
 * the surface. The fonts have to be installed for the results to mean anything.
 */
#include "platform/ui/pango_text_measure.h"

#include <gtest/gtest.h>

#include "platform/ui/font_families.h"
#include "platform/ui/image_surface.h"

namespace zephrakon::platform {
namespace {

// The two differ only in which family is named first.
const FontSpec Text{"Noto Sans, Noto Sans Arabic UI", 14, 400};
const FontSpec Arabic{"Noto Sans Arabic UI, Noto Sans", 14, 400};

TEST(PangoTextMeasureTest, ArabicWordIsShapedNarrowerThanItsIsolatedLetters)
{
    ASSERT_TRUE(font_installed("Noto Sans Arabic UI")) << "fonts-noto-core is missing";
    PangoTextMeasure measure;
    // "مشروع" (project): joined letters are narrower than the same letters standing alone.
    const std::string word = "\u0645\u0634\u0631\u0648\u0639";
    int isolated = 0;
    for (const char* letter : {"\u0645", "\u0634", "\u0631", "\u0648", "\u0639"}) {
        // Each letter is measured in a call of its own, so it has no neighbour to join with.
        isolated += measure.text_width(letter, Arabic, TextReading::right_to_left);
    }
    const int joined = measure.text_width(word, Arabic, TextReading::right_to_left);
    // Without this a width of 0 would pass the comparison below.
    EXPECT_GT(joined, 0);
    EXPECT_LT(joined, isolated);
}

TEST(PangoTextMeasureTest, WidthsGrowWithTextAndSizeAndWrappingAddsLines)
{
    PangoTextMeasure measure;
    EXPECT_EQ(measure.text_width("", Text, TextReading::left_to_right), 0);
    const int short_width = measure.text_width("Projects", Text, TextReading::left_to_right);
    const int long_width = measure.text_width("Projects and sites", Text, TextReading::left_to_right);
    EXPECT_GT(short_width, 20);
    EXPECT_GT(long_width, short_width);
    EXPECT_GT(measure.text_width("Projects", {Text.family, 28, 400}, TextReading::left_to_right), short_width);
    const int line = measure.line_height(Text);
    EXPECT_GE(line, 14);
    EXPECT_EQ(measure.wrapped_height("Projects", Text, 500, TextReading::left_to_right), line);
    // Six words in a width of 60 must break into three lines or more.
    EXPECT_GE(measure.wrapped_height("one two three four five six", Text, 60, TextReading::left_to_right), 3 * line);
}

TEST(PangoTextMeasureTest, DrawnTextStaysWithinItsMeasuredWidth)
{
    PangoTextMeasure measure;
    const int width = measure.text_width("Zephrakon", Text, TextReading::left_to_right);
    auto surface = ImageSurface::create(200, 30);
    ASSERT_TRUE(surface);
    surface->drawing().draw_text(std::nullopt, {0, 0, 200, 30}, "Zephrakon", Text, 0x000000, {});
    // Stays -1 when nothing is drawn, which fails the first check below.
    int rightmost = -1;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            // The top byte is alpha; pixels at 0x40 or less are passed over as the faint edge of
            // smoothed letters.
            if ((surface->pixel(x, y) >> 24) > 0x40) {
                rightmost = std::max(rightmost, x);
            }
        }
    }
    EXPECT_GT(rightmost, width / 2);
    // One pixel more than the width is allowed for the smoothing at the edge.
    EXPECT_LE(rightmost, width + 1);
}

TEST(PangoTextMeasureTest, FontLookupKnowsInstalledFamiliesOnly)
{
    EXPECT_TRUE(font_installed("Noto Sans"));
    EXPECT_FALSE(font_installed("No Such Family Zephrakon"));
    EXPECT_FALSE(font_installed(""));
}

}  // namespace
}  // namespace zephrakon::platform
