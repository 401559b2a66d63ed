// A real window under Xvfb painting through the canvas: light and dark, left to right and
// Arabic, at 96 and 144 dpi.
#include <gtest/gtest.h>

#include "platform/ui/font_families.h"
#include "platform/ui/native_window.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "window/shell/canvas.h"
#include "window/shell/dpi_scale.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_fonts.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// A card with a title at the reading start, painted in the two passes.
class CardWindow : public WindowHandler {
public:
    // The dpi isn't passed in: it stays 96 until the create message reads the real one from the
    // window.
    CardWindow(bool dark, bool right_to_left)
        : dark_(dark)
        , right_to_left_(right_to_left)
    {
    }

    // Fonts are made before the first paint and again on a dpi change, since their pixel heights
    // depend on it. Messages without a case of their own are answered with 0.
    std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam, std::int64_t) override
    {
        switch (message) {
        case WM_CREATE:
            dpi_ = window.dpi();
            make_fonts(fonts_, dpi_, right_to_left_ ? FontScript::arabic : FontScript::latin,
                       [](std::string_view family) { return font_installed(family); });
            return 0;
        case WM_DPICHANGED:
            // The new dpi arrives in wparam, and it must be stored before the fonts are made from
            // it.
            dpi_ = static_cast<int>(wparam);
            make_fonts(fonts_, dpi_, right_to_left_ ? FontScript::arabic : FontScript::latin,
                       [](std::string_view family) { return font_installed(family); });
            return 0;
        case WM_PAINT:
            paint(window);
            // Counted after painting, so a test that sees a count above 0 knows that a whole paint
            // has run.
            ++paints;
            return 0;
        default:
            return 0;
        }
    }

    // Given in reading order, as if left to right; the canvas does the mirroring. At 144 dpi this
    // is {30, 30, 330, 120}. The card leaves 20 at its start and 80 at its end in a window 300
    // wide, so a missing mirror shows.
    [[nodiscard]] Rect card() const { return {s(20), s(20), s(220), s(80)}; }
    [[nodiscard]] Rect title() const { return {s(32), s(30), s(208), s(70)}; }
    [[nodiscard]] std::int32_t s(std::int32_t length) const { return scale_length(length, dpi_); }

    int paints = 0;
    int dpi_ = 96;

private:
    void paint(NativeWindow& window)
    {
        const Palette& palette = theme_palette(dark_);
        // The client width and the direction are what the canvas needs to mirror: x becomes width
        // - x, with left and right swapped.
        Canvas canvas(*window.paint_surface(), window.client_width(), right_to_left_);
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                canvas.fill_rect({0, 0, window.client_width(), window.client_height()}, palette[0]);
                // Whole-number division gives a border of 1 at both 96 and 144 dpi and 2 at 192;
                // the maximum keeps it from vanishing below 96.
                canvas.fill_round_rect_bordered(card(), static_cast<float>(s(8)), palette[3], palette[4],
                                                static_cast<float>(std::max(dpi_ / 96, 1)));
                // Ends the shape pass before any text is drawn, so the title lands on top of the
                // card.
                canvas.end();
            } else {
                canvas.text_in_rect(title(),
                                    right_to_left_ ? "\u0627\u0644\u0645\u0634\u0627\u0631\u064a\u0639" : "Projects",
                                    fonts_.semibold20, palette[1], TextAlign::start, false);
            }
        }
    }

    bool dark_;
    bool right_to_left_;
    UiFonts fonts_;
};

class ShellWindowTest : public test::DisplayTest { };

// The number of pixels inside `rect` (in the picture's own coordinates) that have `colour`.
int count_colour(const ImageSurface& shot, int left, int top, int right, int bottom, std::uint32_t colour)
{
    // Right and bottom are exclusive, so a full match equals width times height. The mask drops
    // the top byte, which palette colours leave at 0.
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            count += (shot.pixel(x, y) & 0xFFFFFF) == colour;
        }
    }
    return count;
}

TEST_F(ShellWindowTest, PaintsInEachThemeDirectionAndDpi)
{
    struct Row {
        const char* name;
        bool dark;
        bool right_to_left;
        int dpi;
    };
    const Row rows[] = {
        {"light, left to right, 96 dpi", false, false, 96},   {"dark, left to right, 96 dpi", true, false, 96},
        {"light, Arabic, 96 dpi", false, true, 96},           {"dark, Arabic, 144 dpi", true, true, 144},
        {"light, left to right, 144 dpi", false, false, 144},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The desktop dpi must be set before the window is created, because the window takes its
        // dpi from it on creation.
        UiLoop::set_desktop_dpi(row.dpi);
        settle();
        // Declared before the window, so it is destroyed after it: the window calls back into this
        // handler for as long as it lives.
        CardWindow painter(row.dark, row.right_to_left);
        WindowOptions options;
        options.title = row.name;
        options.width = scale_length(300, row.dpi);
        options.height = scale_length(120, row.dpi);
        auto created = NativeWindow::create(painter, options);
        ASSERT_TRUE(created) << created.error();
        auto window = std::move(*created);
        // Holds straight after creation, so the create message has been handled by the time the
        // window is returned.
        EXPECT_EQ(painter.dpi_, row.dpi);
        window->show(ShowState::normal);
        // Waits for the size as well as for a paint, because an early paint may come before the
        // window has its requested width.
        ASSERT_TRUE(run_until([&] { return painter.paints > 0 && window->client_width() == options.width; }));
        auto shot = window->capture();
        ASSERT_TRUE(shot);
        const Palette& palette = theme_palette(row.dark);
        const int width = shot->width();
        const Rect card = painter.card();
        // The card sits at the reading start: mirrored in Arabic.
        const int left = row.right_to_left ? width - card.right : card.left;
        const int right = row.right_to_left ? width - card.left : card.right;
        EXPECT_EQ(shot->pixel(2, 2) & 0xFFFFFF, palette[0]);
        // Three scaled pixels down is below the border and above the title, which starts ten down,
        // so only the card's fill can be here.
        EXPECT_EQ(shot->pixel(left + card.width() / 2, card.top + painter.s(3)) & 0xFFFFFF, palette[3]);
        // The second pixel outside the edge on either side, which leaves one for a softened
        // border.
        EXPECT_EQ(shot->pixel(left - 2, card.top + card.height() / 2) & 0xFFFFFF, palette[0]);
        EXPECT_EQ(shot->pixel(right + 1, card.top + card.height() / 2) & 0xFFFFFF, palette[0]);
        // The title is ink at the start of the card, none at its far end.
        const Rect title = painter.title();
        const int title_left = row.right_to_left ? width - title.right : title.left;
        const int title_right = row.right_to_left ? width - title.left : title.right;
        // At 96 dpi the title is 176 by 40, so a third is 58 wide and its area 2320.
        const int third = (title_right - title_left) / 3;
        // Both counts are of pixels that still have the card's fill, so a lower number means more
        // ink. The start is the right third in Arabic and the left third otherwise.
        const int ink_start = row.right_to_left
            ? count_colour(*shot, title_right - third, title.top, title_right, title.bottom, palette[3])
            : count_colour(*shot, title_left, title.top, title_left + third, title.bottom, palette[3]);
        const int ink_end = row.right_to_left
            ? count_colour(*shot, title_left, title.top, title_left + third, title.bottom, palette[3])
            : count_colour(*shot, title_right - third, title.top, title_right, title.bottom, palette[3]);
        const int area = third * title.height();
        // More than 5 % of the pixels must be covered: at 96 dpi, fewer than 2204 of 2320 may
        // still be bare.
        EXPECT_LT(ink_start, area * 95 / 100) << "no text at the reading start";
        EXPECT_EQ(ink_end, area) << "text reached the far end";
        // Text in the theme's text colour exists.
        EXPECT_GT(count_colour(*shot, title_left, title.top, title_right, title.bottom, palette[1]), 5);
    }
    // The desktop dpi is shared by the whole process, so it goes back to 96 for the tests that
    // follow.
    UiLoop::set_desktop_dpi(96);
}

}  // namespace
}  // namespace zephrakon::window
