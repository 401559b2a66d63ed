/*
 * Checks the line and ellipse pieces that make up each icon: how many there are, that outlines
 * close, and that neighbouring pieces meet. The expected numbers are tied to the order of the
 * strokes, so reordering an icon's pieces breaks these tests even if the picture stays the same.
 */
#include "window/shell/icon_strokes.h"

#include <gtest/gtest.h>

namespace zephrakon::window {
namespace {

TEST(IconStrokesTest, EachIconHasItsStrokeCount)
{
    struct Row {
        const char* name;
        std::uint8_t kind;
        std::size_t strokes;
    };
    const Row rows[] = {
        {"globe", 0, 3},    {"folder", 1, 7}, {"terminal", 2, 3}, {"code", 3, 5},
        {"layers", 4, 6},   {"copy", 5, 6},   {"power", 6, 15},   {"bin", 7, 9},
        {"download", 8, 6}, {"check", 9, 2},  {"kind 10", 10, 0}, {"kind 255", 255, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(icon_strokes(row.kind).size(), row.strokes);
    }
}

TEST(IconStrokesTest, ClosedOutlinesRepeatTheirFirstPoint)
{
    // Stroke 5 closes the outline begun by stroke 0; the folder's seventh stroke lies outside that
    // loop.
    const auto folder = icon_strokes(1);
    EXPECT_FLOAT_EQ(folder[5].x2, folder[0].x1);
    EXPECT_FLOAT_EQ(folder[5].y2, folder[0].y1);
    const auto copy = icon_strokes(5);
    EXPECT_FLOAT_EQ(copy[5].x2, 5.5f);
    EXPECT_FLOAT_EQ(copy[5].y2, 5.0f);
}

TEST(IconStrokesTest, PowerArcStartsUpperRightAndEndsWithTheUprightLine)
{
    const auto power = icon_strokes(6);
    EXPECT_NEAR(power[0].x1, 11.92f, 0.01f);
    EXPECT_NEAR(power[0].y1, 4.54f, 0.01f);
    // Each piece starts where the one before ended.
    for (std::size_t i = 1; i < 14; ++i) {
        EXPECT_FLOAT_EQ(power[i].x1, power[i - 1].x2);
    }
    EXPECT_FLOAT_EQ(power[14].x1, 8);
    EXPECT_FLOAT_EQ(power[14].y1, 1.5f);
    EXPECT_FLOAT_EQ(power[14].y2, 8);
}

TEST(IconStrokesTest, OnlyTheGlobeHasEllipses)
{
    for (std::uint8_t kind = 0; kind <= 9; ++kind) {
        for (const IconStroke& stroke : icon_strokes(kind)) {
            // The comparison works both ways: a globe stroke at (8, 8) must be of kind 1 and every
            // other stroke must not be. The cast prints the icon as a number, since a uint8_t
            // would be streamed as a character.
            EXPECT_EQ(stroke.kind == 1, kind == 0 && stroke.x1 == 8 && stroke.y1 == 8) << int(kind);
        }
    }
    const auto globe = icon_strokes(0);
    EXPECT_FLOAT_EQ(globe[1].x2, 2.9f);
    EXPECT_FLOAT_EQ(globe[1].y2, 6.5f);
}

TEST(IconStrokesTest, PolylineNeedsTwoPoints)
{
    std::vector<IconStroke> strokes;
    // One point gives no segment, and three points give two.
    polyline_strokes({{1, 1}}, strokes);
    EXPECT_TRUE(strokes.empty());
    polyline_strokes({{1, 1}, {2, 2}, {3, 1}}, strokes);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_FLOAT_EQ(strokes[1].x1, 2);
    EXPECT_FLOAT_EQ(strokes[1].x2, 3);
}

}  // namespace
}  // namespace zephrakon::window
