/*
 * Checks how a toast is measured and then drawn. Measuring turns a notice, the owner's width and a
 * bottom edge into rectangles for the window, text, action and close button; drawing takes such a
 * layout in the toast's own coordinates and runs in two passes, shapes before text. A fake text
 * measure gives fixed widths, so the expected sizes are plain sums, and a recording surface keeps
 * the drawing calls for comparison.
 */
#include "window/shell/toast.h"

#include <gtest/gtest.h>

#include "tests/window/shell/fake_text_measure.h"
#include "tests/window/shell/recording_surface.h"
#include "window/shell/text_width.h"
#include "window/shell/theme_palette.h"

namespace zephrakon::window {
namespace {

const Font TextFont{"Noto Sans", 13, 400};
// 80 characters at 7 each (the fake makes "Added" 35) come to 560, wider than any toast tested
// with it, so the limit decides the width and not the text.
const std::string LongText = "the project folder couldn't be moved to the trash because it is on another drive";

NoticeState notice(std::string text, std::string action = {}, std::uint8_t error = 0)
{
    // The state takes the error before the action, the reverse of the parameters here.
    return {std::move(text), error, 0, std::move(action)};
}

TEST(ToastTest, WidestToastFollowsTheOwnersWidth)
{
    struct Row {
        const char* name;
        std::int32_t owner_width;
        std::int32_t toast_width;  // 0: no toast
    };
    // 60 % of 800 is 480. For 300 it would be 180, so the minimum of 240 applies. For 260 even 240
    // is too wide, and 260 - 2 * 16 = 228 wins. For 60 only 28 would be left, and no toast is
    // shown.
    const Row rows[] = {
        {"800 wide: 60 %", 800, 480},
        {"300 wide: 240", 300, 240},
        {"260 wide: within 16 of each edge", 260, 228},
        {"60 wide: none", 60, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeTextMeasure measure;
        const ToastLayout layout = Toast::measure(measure, notice(LongText), TextFont, row.owner_width, 500, 96, false);
        EXPECT_EQ(layout.window.width(), row.toast_width);
        if (row.toast_width > 0) {
            EXPECT_EQ(layout.window.bottom, 500);
            // The toast is centred: 480 in 800 starts at 160.
            EXPECT_EQ(layout.window.left, (row.owner_width - row.toast_width) / 2);
        }
    }
    test::FakeTextMeasure measure;
    // An empty notice gives an empty window and returns before any text is measured.
    EXPECT_TRUE(Toast::measure(measure, notice(""), TextFont, 800, 500, 96, false).window.empty());
    EXPECT_EQ(measure.calls, 0);
}

TEST(ToastTest, ShortNoticeFitsItsWordAndActionAddsItsButton)
{
    test::FakeTextMeasure measure;
    const ToastLayout plain = Toast::measure(measure, notice("Added"), TextFont, 800, 500, 96, false);
    // The word (35) plus 2, two paddings, a gap and the close button.
    EXPECT_EQ(plain.text.width(), 37);
    // 28 + 37 + 8 + 24 = 97 in all.
    EXPECT_EQ(plain.window.width(), 2 * 14 + 37 + 8 + 24);
    EXPECT_EQ(plain.window.height(), 37);  // one line (17) + 2 × 10, above the 32 of the button
    EXPECT_TRUE(plain.action.empty());
    // A 24 by 24 square, 6 from the right edge and centred in the height: (37 - 24) / 2 rounds
    // down to 6.
    EXPECT_EQ(plain.close, (Rect{plain.window.right - 30, 500 - 37 + 6, plain.window.right - 6, 500 - 37 + 30}));

    const ToastLayout with_action = Toast::measure(measure, notice("Added", "Show12"), TextFont, 800, 500, 96, false);
    // The label (42) with its padding (24) and one more gap (8) adds 74, so 97 becomes 171.
    EXPECT_EQ(with_action.window.width(), plain.window.width() + 42 + 24 + 8);
    EXPECT_EQ(with_action.action.width(), 42 + 24);
    EXPECT_EQ(with_action.action.left, with_action.text.right + 8);
    EXPECT_EQ(with_action.action.height(), 26);
}

TEST(ToastTest, LongNoticeWrapsToAtMostThreeLines)
{
    test::FakeTextMeasure measure;
    std::string five_lines;
    for (int i = 0; i < 40; ++i)
        five_lines += "word ";
    // 200 characters at 7 make 1400, far more than three lines of 420 can hold, so the height
    // stops at three.
    const ToastLayout layout = Toast::measure(measure, notice(five_lines), TextFont, 800, 500, 96, false);
    EXPECT_EQ(layout.text.height(), 3 * 17);
    EXPECT_EQ(layout.window.height(), 3 * 17 + 20);
    EXPECT_EQ(layout.text.width(), 480 - 28 - 8 - 24);
}

TEST(ToastTest, DrawsPlainAndErrorNoticesInTheirColours)
{
    test::FakeTextMeasure measure;
    const ToastLayout layout = Toast::measure(measure, notice("Saved", "Show"), TextFont, 800, 100, 96, false);
    // Measuring places everything in the owner's coordinates, with the toast's bottom at 100.
    // Drawing happens inside the toast, so each rectangle is moved by the window's left and top to
    // start from 0, 0.
    const ToastLayout own{{0, 0, layout.window.width(), layout.window.height()},
                          {layout.text.left - layout.window.left, layout.text.top - layout.window.top,
                           layout.text.right - layout.window.left, layout.text.bottom - layout.window.top},
                          {layout.close.left - layout.window.left, layout.close.top - layout.window.top,
                           layout.close.right - layout.window.left, layout.close.bottom - layout.window.top},
                          {layout.action.left - layout.window.left, layout.action.top - layout.window.top,
                           layout.action.right - layout.window.left, layout.action.bottom - layout.window.top}};
    struct Row {
        const char* name;
        std::uint8_t error;
        bool dark;
        std::uint32_t background, border, foreground;
    };
    const Row rows[] = {
        {"plain, light", 0, false, 0xFFFFFF, 0xE1E1E1, 0x1B1B1B},
        {"error, dark", 1, true, 0x442726, 0xFF99A4, 0xFF99A4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::RecordingSurface surface;
        Canvas canvas(surface, own.window.width(), false);
        const NoticeState shown = notice("Saved", "Show", row.error);
        Toast::draw(canvas, own, shown, TextFont, row.dark, 96, true, 0, false);
        // Closes the shape pass before the text pass draws with the same canvas.
        canvas.end();
        Toast::draw(canvas, own, shown, TextFont, row.dark, 96, true, 1, false);
        std::vector<std::string> operations;
        for (const auto& call : surface.calls)
            operations.push_back(call.operation);
        // An error notice has an outline as its fourth shape where a plain one has a fill; the
        // other nine operations are the same.
        const std::string hover = row.error == 1 ? "stroke_path" : "fill_path";
        EXPECT_EQ(operations,
                  (std::vector<std::string>{"crisp", "fill_path", "fill_path", hover, "fill_path", "fill_path", "line",
                                            "line", "text", "text"}));
        // The indices follow the list above: 0 is the background, 1 the border, 6 the first line,
        // 8 the notice and 9 the action's label, which is centred.
        EXPECT_EQ(surface.calls[0].colour, row.background);
        EXPECT_EQ(surface.calls[1].colour, row.border);
        EXPECT_EQ(surface.calls[6].colour, row.foreground);
        EXPECT_EQ(surface.calls[8].text, "Saved");
        EXPECT_EQ(surface.calls[9].placement.horizontal, platform::TextHorizontal::centre);
    }
}

}  // namespace
}  // namespace zephrakon::window
