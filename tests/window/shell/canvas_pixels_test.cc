// The canvas on real cairo pictures: what lands on which pixel.
#include <gtest/gtest.h>

#include "platform/ui/image_surface.h"
#include "window/shell/canvas.h"
#include "window/shell/icon_bitmap.h"

namespace zephrakon::window {
namespace {

constexpr std::uint32_t Opaque = 0xFF000000;

platform::ImageSurface picture(int width, int height)
{
    auto surface = platform::ImageSurface::create(width, height);
    EXPECT_TRUE(surface);
    return std::move(*surface);
}

std::uint32_t alpha(std::uint32_t pixel)
{
    return pixel >> 24;
}

TEST(CanvasPixelsTest, RightToLeftFillLandsMirrored)
{
    auto surface = picture(500, 20);
    Canvas canvas(surface.drawing(), 500, true);
    canvas.fill_rect({10, 0, 110, 20}, 0x3366CC);
    EXPECT_EQ(surface.pixel(390, 10), Opaque | 0x3366CC);
    EXPECT_EQ(surface.pixel(489, 10), Opaque | 0x3366CC);
    EXPECT_EQ(surface.pixel(389, 10), 0u);
    EXPECT_EQ(surface.pixel(490, 10), 0u);
    EXPECT_EQ(surface.pixel(50, 10), 0u);
}

TEST(CanvasPixelsTest, FilledRectanglesHaveCrispEdgesEvenAfterTheShapesPass)
{
    auto surface = picture(40, 40);
    Canvas canvas(surface.drawing(), 40, false);
    canvas.end();
    canvas.fill_rect({5, 5, 15, 15}, 0x00FF00);
    canvas.fill_circle(30, 30, 5, 0xFF0000);
    EXPECT_EQ(surface.pixel(5, 5), Opaque | 0x00FF00);
    EXPECT_EQ(surface.pixel(14, 14), Opaque | 0x00FF00);
    EXPECT_EQ(surface.pixel(15, 15), 0u);
    EXPECT_EQ(surface.pixel(30, 30), 0u);  // shapes are gone after end()
}

TEST(CanvasPixelsTest, RoundRectangleUsesHalfTheShorterSideAtMost)
{
    // Radius 10 on 12 × 8 becomes 4: a stadium whose ends are half circles.
    auto surface = picture(12, 8);
    Canvas canvas(surface.drawing(), 12, false);
    canvas.fill_round_rect({0, 0, 12, 8}, 10, 0x000000);
    EXPECT_EQ(alpha(surface.pixel(0, 0)), 0u);
    EXPECT_EQ(alpha(surface.pixel(11, 7)), 0u);
    EXPECT_EQ(alpha(surface.pixel(6, 0)), 0xFFu);  // the straight top edge between the ends
    EXPECT_GT(alpha(surface.pixel(0, 4)), 0x80u);  // the left end reaches the side at mid height
    EXPECT_EQ(alpha(surface.pixel(4, 4)), 0xFFu);

    // Radius 0.4: a plain rectangle, corners filled.
    auto plain = picture(12, 8);
    Canvas plain_canvas(plain.drawing(), 12, false);
    plain_canvas.fill_round_rect({0, 0, 12, 8}, 0.4f, 0x000000);
    EXPECT_EQ(alpha(plain.pixel(0, 0)), 0xFFu);
    EXPECT_EQ(alpha(plain.pixel(11, 7)), 0xFFu);
}

TEST(CanvasPixelsTest, RoundRectangleStrokeStaysInside)
{
    auto surface = picture(100, 40);
    Canvas canvas(surface.drawing(), 100, false);
    canvas.stroke_round_rect({0, 0, 100, 40}, 0, 0xFF0000, 2);
    EXPECT_EQ(surface.pixel(50, 0), Opaque | 0xFF0000);
    EXPECT_EQ(surface.pixel(50, 1), Opaque | 0xFF0000);
    EXPECT_EQ(surface.pixel(50, 2), 0u);
    EXPECT_EQ(surface.pixel(50, 39), Opaque | 0xFF0000);
    EXPECT_EQ(surface.pixel(0, 20), Opaque | 0xFF0000);
    EXPECT_EQ(surface.pixel(99, 20), Opaque | 0xFF0000);
    EXPECT_EQ(surface.pixel(50, 20), 0u);
}

TEST(CanvasPixelsTest, BorderedRectangleShowsTheBorderAroundTheFill)
{
    auto surface = picture(60, 30);
    Canvas canvas(surface.drawing(), 60, false);
    canvas.fill_round_rect_bordered({0, 0, 60, 30}, 2, 0xFFFFFF, 0x0000FF, 3);
    EXPECT_EQ(surface.pixel(30, 1), Opaque | 0x0000FF);
    EXPECT_EQ(surface.pixel(30, 15), Opaque | 0xFFFFFF);
    // The inner radius is 0: its corner at (3, 3) is fully the fill.
    EXPECT_EQ(surface.pixel(3, 3), Opaque | 0xFFFFFF);
}

TEST(CanvasPixelsTest, LinesHaveRoundCaps)
{
    auto surface = picture(40, 20);
    Canvas canvas(surface.drawing(), 40, false);
    canvas.draw_line(10, 10, 30, 10, 0x000000, 6);
    EXPECT_EQ(alpha(surface.pixel(20, 10)), 0xFFu);
    EXPECT_GT(alpha(surface.pixel(8, 10)), 0x80u);  // the cap reaches 3 px past the end
    EXPECT_LT(alpha(surface.pixel(7, 7)), 0x20u);   // but round, not square
}

TEST(CanvasPixelsTest, UnknownIconDrawsNothingAndIconsFollowTheScale)
{
    auto surface = picture(64, 64);
    Canvas canvas(surface.drawing(), 64, false);
    canvas.draw_icon(12, 32, 32, 3, 0x000000, 2);
    for (std::uint32_t pixel : surface.pixels()) {
        ASSERT_EQ(pixel, 0u);
    }
    // The check mark's corner at grid (6.25, 12.25) lands at 32 + (6.25 - 8) × 3, 32 + 4.25 × 3.
    canvas.draw_icon(9, 32, 32, 3, 0x000000, 2);
    EXPECT_GT(alpha(surface.pixel(26, 44)), 0x80u);
    EXPECT_EQ(alpha(surface.pixel(32, 32)), 0u);
}

TEST(CanvasPixelsTest, IconBitmapsAreTransparentPremultipliedAndMirrorAroundTheMiddle)
{
    EXPECT_FALSE(make_icon_bitmap(1, 0, 0xFFFFFF, false));
    EXPECT_FLOAT_EQ(icon_bitmap_pen(16), 1.3f);
    EXPECT_FLOAT_EQ(icon_bitmap_pen(8), 1.0f);
    auto plain = make_icon_bitmap(2, 32, 0xFFFFFF, false);
    auto mirrored = make_icon_bitmap(2, 32, 0xFFFFFF, true);
    ASSERT_TRUE(plain && mirrored);
    EXPECT_EQ(plain->pixel(0, 0), 0u);
    std::uint32_t covered = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int difference =
                static_cast<int>(alpha(plain->pixel(x, y))) - static_cast<int>(alpha(mirrored->pixel(31 - x, y)));
            EXPECT_LE(std::abs(difference), 8) << x << "," << y;
            covered += alpha(plain->pixel(x, y)) > 0;
            // Premultiplied: no colour channel above alpha.
            const std::uint32_t pixel = plain->pixel(x, y);
            EXPECT_LE((pixel >> 16) & 0xFF, alpha(pixel));
        }
    }
    EXPECT_GT(covered, 20u);
    // The chevron points right in the plain picture: its tip at grid (6.5, 8) is at x 13.
    EXPECT_GT(alpha(plain->pixel(12, 16)), 0x80u);
    EXPECT_GT(alpha(mirrored->pixel(19, 16)), 0x80u);
}

}  // namespace
}  // namespace zephrakon::window
