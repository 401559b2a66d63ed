/*
 * Checks the scroll bar in two layers: first the pure arithmetic that turns a scroll position into
 * a thumb place and back, then the bar that feeds mouse and timer events through it. The bar
 * reports each new position through a callback, which the fixture collects in a list. Timers,
 * mouse capture and repaints go to a fake window whose state the tests read directly. A bar needs
 * a layout before any event, since the layout gives it the view, the content height, the position
 * and the dpi.
 */
#include "window/shell/scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/window/shell/fake_window_services.h"
#include "tests/window/shell/recording_surface.h"

namespace zephrakon::window {
namespace {

TEST(ScrollGeometryTest, ThumbLengthAndPlace)
{
    // Track 0 to 100, view 50, content 200, shortest thumb 24: the thumb is 100 * 50 / 200 = 25
    // long, which leaves 75 of travel for 150 of scrolling.
    const ScrollGeometry geometry{0, 100, 50, 200, 24};
    EXPECT_EQ(geometry.thumb_length(), 25);
    EXPECT_EQ(scroll_thumb(geometry, 0), 0);
    EXPECT_EQ(scroll_thumb(geometry, 150), 75);
    // A position past the end is held at 150, so the thumb stops at 75 and doesn't leave the
    // track.
    EXPECT_EQ(scroll_thumb(geometry, 900), 75);
    // The proportional length would be 100 * 10 / 1000 = 10, so the minimum of 24 applies.
    EXPECT_EQ((ScrollGeometry{0, 100, 10, 1000, 24}).thumb_length(), 24);
    const ScrollGeometry empty{10, 110, 50, 0, 24};
    // With no content the thumb fills the track, and a drag has nowhere to go; neither may divide
    // by the zero content or travel.
    EXPECT_EQ(empty.thumb_length(), 100);
    EXPECT_EQ(empty.drag_position(0, 60), 0);
    const ScrollGeometry fits{10, 110, 500, 500, 24};
    EXPECT_FALSE(fits.scrollable());
    EXPECT_EQ(fits.hit(0, 50), 0);
    EXPECT_EQ(scroll_thumb(fits, 0), 10);
}

TEST(ScrollGeometryTest, HitsDragsAndPages)
{
    const ScrollGeometry geometry{0, 100, 50, 200, 24};
    // The results are 1 before the thumb, 2 on it, 3 after it and 0 for a miss. The end of the
    // track is exclusive, so 100 misses.
    EXPECT_EQ(geometry.hit(0, 10), 2);
    EXPECT_EQ(geometry.hit(0, 30), 3);
    EXPECT_EQ(geometry.hit(150, 10), 1);
    EXPECT_EQ(geometry.hit(0, 100), 0);
    EXPECT_EQ(geometry.drag_position(5, -50), 0);
    EXPECT_EQ(geometry.drag_position(5, 500), 150);
    // The first argument is where in the thumb it was grabbed. 38 of 75 travel gives 38 * 150 / 75
    // = 76.
    EXPECT_EQ(geometry.drag_position(0, 38), 76);
    // A step of 0 still moves by 1, so paging can't stall short of the pointer.
    EXPECT_EQ(geometry.page_position(0, 80, 0), 1);
    // The pointer is already on the thumb (0 to 25), so the position stays.
    EXPECT_EQ(geometry.page_position(0, 10, 40), 0);
    EXPECT_EQ(geometry.page_position(0, 80, 40), 40);
    EXPECT_EQ(geometry.page_position(100, 5, 40), 60);
    EXPECT_EQ(geometry.page_position(900, 500, 40), 150);
}

class ScrollBarTest : public ::testing::Test {
protected:
    // The callback reaches the list through this, and the list is declared after the bar, so it
    // may run only once the fixture is fully built. The 4 is the id of the bar's timer.
    ScrollBar bar{4, [this](std::int32_t position) { told.push_back(position); }};
    test::FakeWindowServices window;
    std::vector<std::int32_t> told;
};

TEST_F(ScrollBarTest, ContentThatFitsIsNeitherHitNorPainted)
{
    bar.layout({0, 0, 300, 500}, 500, 0, 96);
    EXPECT_FALSE(bar.hit(295, 10));
    EXPECT_FALSE(bar.on_mouse_down(window, 295, 10));
    test::RecordingSurface surface;
    Canvas canvas(surface, 300, false);
    bar.paint(canvas, theme_palette(false));
    EXPECT_TRUE(surface.calls.empty());
}

TEST_F(ScrollBarTest, TrackPressPagesAtOnceThenRepeatsUntilTheThumbReachesThePointer)
{
    bar.layout({0, 0, 300, 100}, 400, 0, 96);
    // Thumb 25 long at the top; press below it at y 90.
    ASSERT_TRUE(bar.on_mouse_down(window, 295, 90));
    EXPECT_EQ(bar.mode(), ScrollBar::Mode::page_repeat);
    EXPECT_EQ(told, (std::vector<std::int32_t>{76}));  // max(100 - 24, 24)
    // The first repeat waits 350; each later one comes after 60, set again by the timer handler.
    EXPECT_EQ(window.timers.at(4), 350u);
    EXPECT_TRUE(window.capture);
    EXPECT_TRUE(bar.on_timer(window, 4));
    EXPECT_EQ(window.timers.at(4), 60u);
    EXPECT_EQ(told.back(), 152);
    // A timer with another id isn't the bar's, and must be left for others to handle.
    EXPECT_FALSE(bar.on_timer(window, 5));
    bar.layout({0, 0, 300, 100}, 400, bar.position(), 96);
    // Positions run 76, 152, 228, then 300, where 304 is held at the end. At 228 the thumb covers
    // 57 to 82, still short of the pointer at 90; at 300 it covers 75 to 100.
    bar.on_timer(window, 4);
    bar.layout({0, 0, 300, 100}, 400, bar.position(), 96);
    // The thumb is now under the pointer: the next step stops the timer.
    const std::size_t steps = told.size();
    bar.on_timer(window, 4);
    bar.on_timer(window, 4);
    EXPECT_LE(told.size(), steps + 1);
    EXPECT_FALSE(window.timers.count(4));
    EXPECT_TRUE(bar.on_mouse_up(window));
    EXPECT_FALSE(window.capture);
    EXPECT_EQ(bar.mode(), ScrollBar::Mode::idle);
    EXPECT_FALSE(bar.on_mouse_up(window));
}

TEST_F(ScrollBarTest, SmallViewPagesByTheMinimumStep)
{
    bar.layout({0, 0, 300, 30}, 400, 0, 96);
    ASSERT_TRUE(bar.on_mouse_down(window, 295, 29));
    // 30 - 24 leaves only 6, so the floor of 24 decides the step.
    EXPECT_EQ(told, (std::vector<std::int32_t>{24}));
}

TEST_F(ScrollBarTest, DraggingTheThumbStopsAtTheEnd)
{
    bar.layout({0, 0, 300, 100}, 200, 0, 96);
    ASSERT_TRUE(bar.on_mouse_down(window, 295, 10));
    EXPECT_EQ(bar.mode(), ScrollBar::Mode::dragging);
    // The pointer is far left of the bar here: once a drag has begun, only its height counts.
    EXPECT_TRUE(bar.on_mouse_move(window, 10, 1000));
    EXPECT_EQ(told.back(), 100);
    bar.cancel(window);
    EXPECT_EQ(bar.mode(), ScrollBar::Mode::idle);
    EXPECT_GT(window.repaints, 1);
}

TEST_F(ScrollBarTest, HoverWidensTheBarAndHighDpiScalesIt)
{
    bar.layout({0, 0, 600, 400}, 1000, 0, 192);
    // The hit strip is 24 pixels wide at 192 dpi, so x 576 is in and 575 is out.
    EXPECT_TRUE(bar.hit(600 - 24, 10));
    EXPECT_FALSE(bar.hit(600 - 25, 10));
    test::RecordingSurface surface(600, 400);
    {
        Canvas canvas(surface, 600, false);
        bar.paint(canvas, theme_palette(false));
    }
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].colour, 0x8A8A8Au);
    EXPECT_DOUBLE_EQ(surface.calls[0].path[0].box.x, 600 - 4 - 8);
    EXPECT_TRUE(bar.on_mouse_move(window, 590, 10));
    // Only a change of hover state returns true; moving on within the bar doesn't.
    EXPECT_FALSE(bar.on_mouse_move(window, 591, 11));
    surface.calls.clear();
    {
        Canvas canvas(surface, 600, false);
        bar.paint(canvas, theme_palette(true));
    }
    // Hover adds the track beneath the thumb, and the thumb's left edge moves from 588 to 580.
    ASSERT_EQ(surface.calls.size(), 2u);
    EXPECT_EQ(surface.calls[0].colour, 0x3A3A3Au);  // the track
    EXPECT_EQ(surface.calls[1].colour, 0xB4B4B4u);  // the active thumb
    EXPECT_DOUBLE_EQ(surface.calls[1].path[0].box.x, 600 - 4 - 16);
    // Reading the hover flag clears it, so the second call finds nothing.
    EXPECT_TRUE(bar.take_hover());
    EXPECT_FALSE(bar.take_hover());
}

}  // namespace
}  // namespace zephrakon::window
