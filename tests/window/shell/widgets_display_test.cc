// The edit box and the toast on a real window under Xvfb.
#include <gtest/gtest.h>

#include "platform/ui/clipboard.h"
#include "platform/ui/native_window.h"
#include "platform/ui/pango_text_measure.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"
#include "window/shell/edit_box.h"
#include "window/shell/theme_palette.h"
#include "window/shell/toast.h"

namespace zephrakon::window {
namespace {

using namespace platform;

// Paints the window background and writes down the edit lines' notifications.
class PlainWindow : public WindowHandler {
public:
    // Every message returns 0; the handler only counts or stores what it sees, so the tests can
    // check it once the events have been handled.
    std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam, std::int64_t) override
    {
        // The fill covers the whole surface, which gives the pixel checks a known colour around
        // the widgets.
        if (message == WM_PAINT && window.paint_surface() != nullptr) {
            DrawingSurface& surface = *window.paint_surface();
            surface.fill_crisp_rect(std::nullopt, {0, 0, double(surface.width()), double(surface.height())},
                                    theme_palette(false)[0]);
            ++paints;
        }
        if (message == WM_COMMAND) {
            commands.push_back(wparam);
            // The low word of wparam carries the control's id and the high word the notification
            // code. A change that arrives while setting_text() is true came from set_text, not
            // from typing, and the counter keeps the two apart.
            if (high_word(wparam) == EN_CHANGE && box != nullptr) {
                changes_while_setting += box->setting_text() ? 1 : 0;
            }
        }
        // The same number is given to the toast in attach, so the toast's reports land here in the
        // order they arrive.
        if (message == WM_APP + 10) {
            toast_messages.push_back(wparam);
        }
        return 0;
    }
    int paints = 0;
    std::vector<std::uint64_t> commands;
    std::vector<std::uint64_t> toast_messages;
    // Null unless a test sets it; changes are then recorded in commands but not counted as made by
    // set_text.
    EditBox* box = nullptr;
    int changes_while_setting = 0;
};

// Gives each test a shown and painted 600 by 300 window whose messages go to a recording handler.
// The tests use fixed client coordinates, so they depend on this size.
class WidgetsDisplayTest : public test::DisplayTest {
protected:
    void SetUp() override
    {
        DisplayTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so without this
        // check the window would be created on a display that failed to start.
        if (HasFatalFailure())
            return;
        WindowOptions options;
        options.title = "widgets";
        options.width = 600;
        options.height = 300;
        auto created = NativeWindow::create(handler_, options);
        ASSERT_TRUE(created) << created.error();
        window_ = std::move(*created);
        window_->show(ShowState::normal);
        // Showing a window under X11 is asynchronous. Waiting for a paint and for the full width
        // keeps later clicks and captures from running against a window that isn't ready.
        ASSERT_TRUE(run_until([&] { return handler_.paints > 0 && window_->client_width() == 600; }));
    }

    // Declared before the window, so it is destroyed after it and the window doesn't outlive the
    // handler it was created with.
    PlainWindow handler_;
    std::unique_ptr<NativeWindow> window_;
};

TEST_F(WidgetsDisplayTest, EditBoxTakesTypedTextMasksItAndLimitsIt)
{
    EditBox box;
    handler_.box = &box;
    std::vector<std::uint64_t> keys;
    // The callback sees the keys first and returns true only for Escape, which claims that key for
    // the owner.
    box.create(*window_, 2001, Font{"Noto Sans", 14, 400}, false, [&](std::uint64_t key) {
        keys.push_back(key);
        return key == VK_ESCAPE;
    });
    ASSERT_NE(box.control(), nullptr);
    box.place({20, 20, 320, 60}, 10, 20, true);
    settle();
    box.control()->focus();
    type_text(*window_, "Hello 8.3");
    EXPECT_EQ(box.text(), "Hello 8.3");
    EXPECT_NE(std::find(handler_.commands.begin(), handler_.commands.end(), make_wparam(2001, EN_CHANGE)),
              handler_.commands.end());
    EXPECT_NE(std::find(handler_.commands.begin(), handler_.commands.end(), make_wparam(2001, EN_SETFOCUS)),
              handler_.commands.end());
    // Typing must not look like a change made by set_text, or an owner that skips such changes
    // would miss the user's input.
    EXPECT_EQ(handler_.changes_while_setting, 0);

    box.set_masked(true);
    // Masking changes only what is drawn: nine typed characters show as nine bullets, while text()
    // still returns the real content.
    EXPECT_EQ(box.control()->shown_text(), "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");
    EXPECT_EQ(box.text(), "Hello 8.3");
    box.set_masked(false);
    EXPECT_EQ(box.control()->shown_text(), "Hello 8.3");

    // Tab never inserts anything and stays in the line; Escape goes to the owner.
    press_key(*window_, VK_TAB);
    press_key(*window_, VK_ESCAPE);
    EXPECT_EQ(box.text(), "Hello 8.3");
    // Both keys reach the callback in order, though only Escape is claimed. Tab is left to the
    // line, which neither inserts it nor gives up the focus.
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{VK_TAB, VK_ESCAPE}));
    EXPECT_TRUE(box.control()->has_focus());

    box.set_text(std::string(999, 'x'));
    // The notification comes from inside set_text, while setting_text() is still true, so the
    // count goes from 0 to 1.
    EXPECT_EQ(handler_.changes_while_setting, 1);
    box.control()->focus();
    type_text(*window_, "yz");
    // The line starts with 999 characters, so "y" fills the last place of 1000 and "z" is dropped.
    EXPECT_EQ(box.text().size(), 1000u);

    box.set_readonly(true);
    // Read-only stops typing but not set_text: the line is emptied by the call and the typed "abc"
    // leaves it empty.
    box.set_text("");
    type_text(*window_, "abc");
    EXPECT_EQ(box.text(), "");
}

TEST_F(WidgetsDisplayTest, PointerReachesTheEditLineOverItAndTheDrawingElsewhere)
{
    EditBox box;
    box.create(*window_, 2004, Font{"Noto Sans", 14, 400}, false, nullptr);
    box.place({20, 20, 320, 60}, 10, 20, true);
    window_->focus();
    settle();
    // The point lies inside the box, which spans x 20 to 320 and y 20 to 60; the later click at
    // 450, 200 lies outside it and must take the focus away.
    click_at(*window_, 100, 40);
    ASSERT_TRUE(run_until([&] { return box.control()->has_focus(); }));
    click_at(*window_, 450, 200);
    ASSERT_TRUE(run_until([&] { return !box.control()->has_focus(); }));
    // Typing after the focus has left shows that the keys really stopped reaching the line, beyond
    // what has_focus() reports.
    type_text(*window_, "x");
    EXPECT_EQ(box.text(), "");
}

TEST_F(WidgetsDisplayTest, LowerCaseLineTurnsTypedCapitalsSmall)
{
    auto line = make_edit_line(*window_, 113);
    ASSERT_TRUE(line);
    line->set_lower_case(true);
    line->set_max_length(63);
    line->place({10, 10, 200, 20});
    line->focus();
    type_text(*window_, "My Site");
    EXPECT_EQ(line->text(), "my site");
    // The line is filled exactly to its limit of 63, so one more typed character has no place.
    line->set_text(std::string(63, 'a'));
    type_text(*window_, "b");
    EXPECT_EQ(line->text().size(), 63u);
}

// The name field's rule: typed characters outside it are dropped (with the bell), typed capitals
// become small, and a paste goes in whole for the owner to check later.
TEST_F(WidgetsDisplayTest, CharacterFilterDropsRefusedTypedCharactersButNotPastedOnes)
{
    auto line = make_edit_line(*window_, 114);
    ASSERT_TRUE(line);
    line->set_lower_case(true);
    std::u32string asked;
    line->set_char_filter([&](char32_t c) {
        asked.push_back(c);
        // Capitals have to be accepted here because the filter is asked before they are made
        // small: it sees "M" and the line stores "m". Without the A to Z range, "My Shop" would
        // lose its first letters.
        return c == U'-' || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    });
    line->place({10, 10, 200, 20});
    line->focus();
    type_text(*window_, "My Shop! é-2");
    EXPECT_EQ(line->text(), "myshop-2");
    EXPECT_EQ(asked, U"My Shop! é-2");  // each typed character once, the refused ones too
    press_key(*window_, VK_BACK);
    EXPECT_EQ(line->text(), "myshop-");  // control keys still edit
    // The pasted text has spaces, which the filter refuses when typed, so their arrival shows that
    // a paste goes round the filter. The clipboard answers asynchronously, hence the wait below.
    ASSERT_TRUE(copy_text(" a b"));
    press_key(*window_, 'V', KeyModifier::control);
    ASSERT_TRUE(run_until([&] { return line->text() == "myshop- a b"; })) << line->text();
}

TEST_F(WidgetsDisplayTest, PlaceholderShowsOnlyWhileEmptyAndUnfocused)
{
    EditBox box;
    box.create(*window_, 2002, Font{"Noto Sans", 14, 400}, false, nullptr);
    box.set_placeholder("Search projects");
    // The black given here and the 0x909090 set for the text make the two distinguishable: only
    // the placeholder produces pixels below the 0x404040 threshold.
    box.set_state(0x000000);
    box.control()->set_text_colour(0x909090);
    box.place({20, 100, 320, 140}, 10, 20, true);
    window_->focus();
    settle();
    // Counts dark pixels in a strip inside the box, leaving its edges out. The mask drops the top
    // byte, so only the colour is compared.
    const auto dark_pixels = [&] {
        auto shot = window_->capture();
        int count = 0;
        for (int y = 110; y < 130; ++y)
            for (int x = 30; x < 200; ++x)
                count += (shot->pixel(x, y) & 0xFFFFFF) < 0x404040;
        return count;
    };
    EXPECT_GT(dark_pixels(), 20);
    box.control()->focus();
    settle();
    EXPECT_EQ(dark_pixels(), 0);
    window_->focus();
    box.set_text("php");
    settle();
    EXPECT_LT(dark_pixels(), 20);  // the text in its own colour, not the placeholder
}

TEST_F(WidgetsDisplayTest, ClippedEditLineShowsOnlyItsBand)
{
    EditBox box;
    box.create(*window_, 2003, Font{"Noto Sans", 14, 400}, false, nullptr);
    box.control()->set_text_colour(0x000000);
    box.set_text("WWWWWWWW");
    // The band from 0 to 400 contains the whole box, so this first placement is uncut and gives
    // the reference rows.
    box.place_clipped({20, 100, 320, 140}, 10, 20, true, 0, 400);
    window_->focus();
    settle();
    // Finds the first and last rows with dark ink. Both stay -1 when there is none, which the
    // assertion on the first row also catches.
    const auto ink_rows = [&] {
        auto shot = window_->capture();
        int first = -1, last = -1;
        for (int y = 90; y < 150; ++y)
            for (int x = 30; x < 200; ++x)
                if ((shot->pixel(x, y) & 0xFFFFFF) < 0x404040) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
        return std::pair(first, last);
    };
    const auto [full_first, full_last] = ink_rows();
    ASSERT_GE(full_first, 110);
    // The band now ends three rows below the first ink row. If the letters start at 112, rows 112
    // to 114 stay visible and the last one must be below 115. The limit follows the measured ink
    // because glyph heights depend on the installed font.
    box.place_clipped({20, 100, 320, 140}, 10, 20, true, 0, full_first + 3);
    EXPECT_TRUE(box.has_region());
    settle();
    const auto [cut_first, cut_last] = ink_rows();
    EXPECT_EQ(cut_first, full_first);
    EXPECT_LT(cut_last, full_first + 3);
    EXPECT_LT(cut_last, full_last);
}

TEST_F(WidgetsDisplayTest, ToastShowsMirroredAndTellsItsOwner)
{
    PangoTextMeasure measure;
    Toast toast;
    toast.attach(window_.get(), WM_APP + 10);
    const Font font{"Noto Sans, Noto Sans Arabic UI", 13, 400};
    const NoticeState shown{"The .env lines are on the clipboard", 0, 0, "Show"};
    ToastLayout layout = Toast::measure(measure, shown, font, 600, 280, 96, true);
    // Off-centre on purpose, so the mirroring shows.
    layout.window.left -= 100;
    layout.window.right -= 100;
    layout.text.left -= 100;
    layout.text.right -= 100;
    layout.close.left -= 100;
    layout.close.right -= 100;
    layout.action.left -= 100;
    layout.action.right -= 100;
    toast.show(shown, layout, font, false, 96, true);
    ASSERT_TRUE(toast.shown());
    settle();
    auto shot = window_->capture();
    ASSERT_TRUE(shot);
    const int middle = (layout.window.top + layout.window.bottom) / 2;
    // The layout is kept in left-to-right coordinates and flipped across the 600 pixel window when
    // shown. A layout from 100 to 400 would appear from 200 to 500.
    const int mirrored_left = 600 - layout.window.right;
    // The toast's surface shows right of the mirrored left edge, the background left of it.
    EXPECT_EQ(shot->pixel(mirrored_left + 6, middle) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot->pixel(mirrored_left - 3, middle) & 0xFFFFFF, 0xF3F3F3u);
    // This point would lie inside the toast if it were drawn unmirrored, so finding the background
    // there proves the flip.
    EXPECT_EQ(shot->pixel(layout.window.left + 3, middle) & 0xFFFFFF, 0xF3F3F3u);

    // Right to left the close cross sits at the toast's left.
    const Rect close = toast.own_layout().close;
    // own_layout() is relative to the toast and not mirrored, while the mouse handlers take the
    // position as drawn. In a toast 300 wide, a cross centred at 270 is reached at 30.
    const int close_x = toast.own_layout().window.width() - (close.left + close.right) / 2;
    const int close_y = (close.top + close.bottom) / 2;
    toast.on_mouse_move(close_x, close_y);
    toast.on_mouse_move(close_x + 1, close_y);
    EXPECT_TRUE(toast.close_hover());
    toast.on_button_up(close_x, close_y);
    toast.on_button_up(1, 1);
    toast.on_mouse_leave();
    ASSERT_TRUE(run_until([&] { return handler_.toast_messages.size() == 3; }));
    // Five calls leave three messages, in this order, so some pointer events are handled without a
    // report; the second move over the cross, for one, must not repeat the first one's.
    EXPECT_EQ(handler_.toast_messages, (std::vector<std::uint64_t>{0, 2, 1}));

    // Hidden with its owner; not shown again without a text.
    window_->show(ShowState::hidden);
    toast.show(shown, layout, font, false, 96, true);
    EXPECT_FALSE(toast.shown());
    window_->show(ShowState::normal);
    // The owner is visible again, so the missing text is the only thing that can keep the toast
    // hidden.
    toast.show(NoticeState{}, layout, font, false, 96, true);
    EXPECT_FALSE(toast.shown());
}

}  // namespace
}  // namespace zephrakon::window
