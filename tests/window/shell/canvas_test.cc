/*
 * Drives the canvas against a surface that records each call in place of painting, then compares
 * the recorded boxes, clips, pens and text placements with worked numbers. Rectangles go in as
 * left, top, right and bottom and come out as x, y, width and height. On a right-to-left canvas of
 * width 500, an x becomes 500 - x on the way. One test uses the canvas's other form, which
 * collects texts in a list and has no surface.
 */
#include "window/shell/canvas.h"

#include <gtest/gtest.h>

#include "tests/window/shell/recording_surface.h"

namespace zephrakon::window {
namespace {

using platform::PathPiece;
using test::RecordingSurface;

// Also used for recorded lines, where the last two numbers are the end point and not a size.
void expect_box(const platform::SurfaceRect& rect, double x, double y, double width, double height)
{
    EXPECT_DOUBLE_EQ(rect.x, x);
    EXPECT_DOUBLE_EQ(rect.y, y);
    EXPECT_DOUBLE_EQ(rect.width, width);
    EXPECT_DOUBLE_EQ(rect.height, height);
}

TEST(CanvasTest, MirrorsEveryXOnARightToLeftCanvas)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, true);
    canvas.fill_rect({10, 0, 110, 20}, 0x112233);
    canvas.fill_circle(20, 30, 5, 0x112233);
    canvas.draw_line(10, 1, 40, 2, 0x112233, 2);
    ASSERT_EQ(surface.calls.size(), 3u);
    // The right edge becomes the left one: 500 - 110 = 390, with the width still 100.
    expect_box(surface.calls[0].rect, 390, 0, 100, 20);
    // The centre moves to 500 - 20 = 480, and the box starts one radius before it, at 475.
    expect_box(surface.calls[1].rect, 475, 25, 10, 10);
    // A line keeps its direction: it starts at 500 - 10 = 490 and ends at 500 - 40 = 460.
    expect_box(surface.calls[2].rect, 490, 1, 460, 2);
}

// The radius is cut to half the shorter side, and a radius of 0.5 or less gives a plain rectangle.
// For radius 10 on 12 x 8 the corner circles are 8 wide: the left one starts at x 1, the right one
// at 1 + 12 - 8 = 5, and the upper and lower boxes coincide because the height is 8 too.
TEST(CanvasTest, RoundRectangleRadiusIsAtMostHalfTheShorterSide)
{
    struct Row {
        const char* name;
        float width, height, radius;
        std::size_t pieces;  // 1 plain rectangle, 5 four arcs and a close
        // Twice the radius that is really used; rows with a plain rectangle don't look at it.
        double diameter;
    };
    const Row rows[] = {
        {"radius 10 on 12 x 8 uses 4", 12, 8, 10, 5, 8},
        {"radius 0.4 is a plain rectangle", 12, 8, 0.4f, 1, 0},
        {"radius 0.5 is still a plain rectangle", 12, 8, 0.5f, 1, 0},
        {"radius 3 stays 3", 40, 20, 3, 5, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        platform::ShapePath path;
        Canvas::round_rect_path(path, 1, 2, row.width, row.height, row.radius);
        // Stops the test on a wrong count, because the lines below index into the path.
        ASSERT_EQ(path.size(), row.pieces);
        if (row.pieces == 1) {
            EXPECT_EQ(path[0].kind, PathPiece::Kind::rectangle);
            expect_box(path[0].box, 1, 2, row.width, row.height);
            // A plain rectangle has a single piece, so the corner checks below would read past its
            // end.
            continue;
        }
        const double d = row.diameter;
        // The corners follow clockwise from the top left. The start angles 180, 270, 0 and 90 fit
        // a y axis that points down, so each arc begins where the one before it ended.
        expect_box(path[0].box, 1, 2, d, d);
        EXPECT_DOUBLE_EQ(path[0].start, 180);
        expect_box(path[1].box, 1 + row.width - d, 2, d, d);
        EXPECT_DOUBLE_EQ(path[1].start, 270);
        expect_box(path[2].box, 1 + row.width - d, 2 + row.height - d, d, d);
        EXPECT_DOUBLE_EQ(path[2].start, 0);
        expect_box(path[3].box, 1, 2 + row.height - d, d, d);
        EXPECT_DOUBLE_EQ(path[3].start, 90);
        EXPECT_EQ(path[4].kind, PathPiece::Kind::close);
    }
}

TEST(CanvasTest, StrokedRoundRectangleLiesInsideItsRectangle)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, false);
    canvas.stroke_round_rect({0, 0, 100, 40}, 0, 0x112233, 2);
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].operation, "stroke_path");
    ASSERT_EQ(surface.calls[0].path.size(), 1u);
    // The path moves inwards by half the pen, 2 / 2 = 1 on each side, which leaves 98 x 38. The
    // outer edge of the stroke then falls on the rectangle itself.
    expect_box(surface.calls[0].path[0].box, 1, 1, 98, 38);
    EXPECT_DOUBLE_EQ(surface.calls[0].pen, 2);
}

// The border is no stroke but two fills: the full shape in the border colour, then the inside over
// it. The order matters, since the other way round the border colour would cover everything.
TEST(CanvasTest, BorderWiderThanTheRadiusFillsTheInsideSquare)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, false);
    canvas.fill_round_rect_bordered({0, 0, 100, 40}, 3, 0xFFFFFF, 0x000000, 4);
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0].colour, 0x000000u);
    EXPECT_EQ(surface.calls[0].path.size(), 5u);
    EXPECT_EQ(surface.calls[1].colour, 0xFFFFFFu);
    // The inner radius would be 3 - 4, below zero, so it becomes 0 and the path is one plain
    // rectangle. Its size is 100 - 2 × 4 = 92 by 40 - 2 × 4 = 32.
    ASSERT_EQ(surface.calls[1].path.size(), 1u);
    expect_box(surface.calls[1].path[0].box, 4, 4, 92, 32);
}

// The call to end() closes the pass for shapes. Circles, round rectangles, lines and icons are
// dropped without an error from then on, while filled rectangles take the "crisp" way and texts
// still draw.
TEST(CanvasTest, AfterEndOnlyFilledRectanglesAndTextsDraw)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, false);
    canvas.end();
    canvas.fill_circle(10, 10, 5, 0x112233);
    canvas.fill_round_rect({0, 0, 10, 10}, 2, 0x112233);
    canvas.draw_line(0, 0, 5, 5, 0x112233, 1);
    canvas.draw_icon(0, 8, 8, 1, 0x112233, 1);
    canvas.fill_rect({0, 0, 10, 10}, 0x445566);
    canvas.text_in_rect({0, 0, 100, 20}, "Projects", Font{}, 0x1B1B1B, TextAlign::start, false);
    // Ending twice is allowed and adds no call.
    canvas.end();
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0].operation, "crisp");
    EXPECT_EQ(surface.calls[1].operation, "text");
}

// Before end() the clip is set and reset; after it, clips are pushed and restored. The recorded
// calls show which clip was in force at each drawing.
TEST(CanvasTest, ShapesAndTextsKeepTheirOwnClips)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, true);
    canvas.set_clip({0, 10, 100, 50});
    canvas.fill_rect({0, 0, 10, 10}, 1);
    canvas.reset_clip();
    canvas.fill_rect({0, 0, 10, 10}, 2);
    canvas.end();
    canvas.push_clip({0, 0, 50, 50});
    canvas.push_clip({10, 20, 30, 40});
    canvas.fill_rect({0, 0, 10, 10}, 3);
    canvas.text({0, 0, 100, 100}, "x", Font{}, 4);
    // A single restore undoes both pushes: the text after it has no clip at all.
    canvas.restore();
    canvas.text({0, 0, 100, 100}, "y", Font{}, 5);
    ASSERT_EQ(surface.calls.size(), 5u);
    ASSERT_TRUE(surface.calls[0].clip);
    // Mirrored like any rectangle: 0 to 100 becomes 400 to 500, and the height is 50 - 10 = 40.
    expect_box(*surface.calls[0].clip, 400, 10, 100, 40);
    EXPECT_FALSE(surface.calls[1].clip);
    // Only the second push is in force, mirrored.
    ASSERT_TRUE(surface.calls[2].clip);
    // 10 to 30 becomes 470 to 490.
    expect_box(*surface.calls[2].clip, 470, 20, 20, 20);
    ASSERT_TRUE(surface.calls[3].clip);
    EXPECT_FALSE(surface.calls[4].clip);
}

// Alignment and reading are separate. The side follows the canvas's direction, so start is the
// right side on a right-to-left canvas. The reading follows it too, unless the text is marked as
// left to right: an address then still sits on the right but is read from the left.
TEST(CanvasTest, TextPlacementFollowsAlignmentAndReading)
{
    using platform::TextHorizontal;
    using platform::TextReading;
    struct Row {
        const char* name;
        bool right_to_left;
        TextAlign align;
        // Changes the reading only, never the side.
        bool left_to_right_text;
        TextHorizontal horizontal;
        TextReading reading;
    };
    const Row rows[] = {
        {"start, left to right", false, TextAlign::start, false, TextHorizontal::left, TextReading::left_to_right},
        {"start, right to left", true, TextAlign::start, false, TextHorizontal::right, TextReading::right_to_left},
        {"start, right to left, an address", true, TextAlign::start, true, TextHorizontal::right,
         TextReading::left_to_right},
        {"centre", true, TextAlign::centre, false, TextHorizontal::centre, TextReading::right_to_left},
        {"end, left to right", false, TextAlign::end, false, TextHorizontal::right, TextReading::left_to_right},
        {"end, right to left", true, TextAlign::end, false, TextHorizontal::left, TextReading::right_to_left},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingSurface surface;
        Canvas canvas(surface, 500, row.right_to_left);
        canvas.text_in_rect({10, 0, 110, 20}, "text", Font{}, 0, row.align, row.left_to_right_text);
        ASSERT_EQ(surface.calls.size(), 1u);
        EXPECT_EQ(surface.calls[0].placement.horizontal, row.horizontal);
        EXPECT_EQ(surface.calls[0].placement.reading, row.reading);
        // These two are the same for every row: text in a rectangle stays on one line, centred in
        // height.
        EXPECT_EQ(surface.calls[0].placement.wrap, platform::TextWrap::single_line);
        EXPECT_EQ(surface.calls[0].placement.vertical, platform::TextVertical::centre);
    }
}

TEST(CanvasTest, MultiLineTextWrapsFromTheReadingStart)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, true);
    canvas.text({10, 0, 110, 60}, "a longer notice", Font{}, 0);
    // Empty text never reaches the surface, which is why one call is expected and not two.
    canvas.text({10, 0, 110, 60}, "", Font{}, 0);
    ASSERT_EQ(surface.calls.size(), 1u);
    expect_box(surface.calls[0].rect, 390, 0, 100, 60);
    EXPECT_EQ(surface.calls[0].placement.wrap, platform::TextWrap::word_wrap);
    EXPECT_EQ(surface.calls[0].placement.horizontal, platform::TextHorizontal::right);
    EXPECT_EQ(surface.calls[0].placement.reading, platform::TextReading::right_to_left);
}

// In this form the canvas notes rectangle, text and font of each text and ignores shapes.
TEST(CanvasTest, RecordingCanvasKeepsTextsAsPassedAndDrawsNothing)
{
    // Declared outside the block so that the list is still there for the checks once the canvas is
    // gone.
    std::vector<TextRun> runs;
    {
        Canvas canvas(runs, 500, true);
        const Font font{"Noto Sans", 14, 400};
        canvas.fill_rect({0, 0, 10, 10}, 1);
        canvas.fill_round_rect({0, 0, 10, 10}, 2, 1);
        canvas.push_clip({0, 0, 5, 5});
        // Lies wholly outside the clip pushed above and is recorded all the same.
        canvas.text({10, 20, 110, 40}, "Projects", font, 0);
        canvas.text_in_rect({0, 0, 50, 20}, "PHP", font, 0, TextAlign::end, true);
        canvas.text({0, 0, 50, 20}, "", font, 0);
        canvas.restore();
    }
    ASSERT_EQ(runs.size(), 2u);
    // The rectangle is the caller's, not mirrored: on a surface its left edge would be at 390.
    EXPECT_EQ(runs[0].rect, (Rect{10, 20, 110, 40}));
    EXPECT_EQ(runs[0].text, "Projects");
    EXPECT_EQ(runs[0].font.family, "Noto Sans");
    EXPECT_EQ(runs[1].rect, (Rect{0, 0, 50, 20}));
    EXPECT_EQ(runs[1].text, "PHP");
}

// Icons are drawn on a grid whose middle is (8, 8). A grid point lands at centre + (grid - 8) ×
// scale, and the pen is passed on without scaling.
TEST(CanvasTest, IconsMapTheirGridAroundTheCentre)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, false);
    // An unknown icon number draws nothing.
    canvas.draw_icon(12, 50, 50, 2, 0, 1);
    EXPECT_TRUE(surface.calls.empty());
    canvas.draw_icon(6, 50, 50, 2, 0x123456, 1.5f);
    ASSERT_EQ(surface.calls.size(), 15u);
    for (const auto& call : surface.calls) {
        EXPECT_EQ(call.operation, "line");
        EXPECT_EQ(call.colour, 0x123456u);
        EXPECT_FLOAT_EQ(static_cast<float>(call.pen), 1.5f);
    }
    // The upright line (8, 1.5) to (8, 8) ends at the centre.
    expect_box(surface.calls[14].rect, 50, 37, 50, 50);

    // Calls pile up on the surface, so the first icon's lines have to go before the next count.
    surface.calls.clear();
    canvas.draw_icon(0, 50, 50, 2, 0, 1);
    ASSERT_EQ(surface.calls.size(), 3u);
    EXPECT_EQ(surface.calls[1].operation, "stroke_ellipse");
    // Compared with a tolerance, as values such as 44.2 have no exact binary form.
    EXPECT_NEAR(surface.calls[1].rect.x, 44.2, 1e-5);
    EXPECT_NEAR(surface.calls[1].rect.y, 37, 1e-5);
    EXPECT_NEAR(surface.calls[1].rect.width, 11.6, 1e-5);
    EXPECT_NEAR(surface.calls[1].rect.height, 26, 1e-5);
}

// The x is mirrored twice, which cancels out within the icon: only its centre moves, from 100 to
// 400, and the shape keeps its direction.
TEST(CanvasTest, RightToLeftIconsSitAtTheMirroredCentreUnflipped)
{
    RecordingSurface surface;
    Canvas canvas(surface, 500, true);
    // Terminal: its chevron starts at grid (2.5, 4).
    canvas.draw_icon(2, 100, 50, 2, 0, 1);
    ASSERT_FALSE(surface.calls.empty());
    // Mirrored inside the icon, then on the surface: 500 - (100 - (2.5 - 8) × 2) = 389.
    EXPECT_DOUBLE_EQ(surface.calls[0].rect.x, 389);
    // Heights aren't mirrored: 50 + (4 - 8) × 2 = 42.
    EXPECT_DOUBLE_EQ(surface.calls[0].rect.y, 42);
}

}  // namespace
}  // namespace zephrakon::window
