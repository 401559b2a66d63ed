/*
 * Drives native windows on the virtual display and checks the messages that reach their handler.
 * RecordingHandler keeps the messages in order of arrival and paints one flat colour, so a test
 * can compare counts, the newest parameters or captured pixels. Paints, posts, timers and desktop
 * changes come through the loop and are awaited with run_until, while creation, closing and
 * pressed keys are in the record once the call returns. A handler is declared before its window
 * and so outlives it, which lets it record the window's last messages. The loop and the desktop's
 * settings are shared by the process, so the tests that change the DPI set it back to 96.
 */
#include "platform/ui/native_window.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/edit_control.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/synthetic_input.h"
#include "platform/ui/window_messages.h"
#include "tests/platform/ui/display_fixture.h"

namespace zephrakon::platform {
namespace {

// Holds plain numbers, so a record can still be read after its window is gone.
struct Seen {
    std::uint32_t message;
    std::uint64_t wparam;
    std::int64_t lparam;
};

// Writes down every message; refuses WM_CLOSE while `refuse_close`.
class RecordingHandler : public WindowHandler {
public:
    std::int64_t window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                             std::int64_t lparam) override
    {
        // Recorded before the handler acts, so a message counts even when its handling kills the
        // timer or refuses the close.
        seen.push_back({message, wparam, lparam});
        // A WM_PAINT without a surface is recorded but not counted in `paints`, so `paints` > 0
        // means that something was drawn.
        if (message == WM_PAINT && window.paint_surface() != nullptr) {
            DrawingSurface& surface = *window.paint_surface();
            // Fills the whole surface whatever part was invalidated. The test of partial painting
            // needs this: only the window itself can then keep the old pixels outside that part.
            surface.fill_crisp_rect(std::nullopt, {0, 0, double(surface.width()), double(surface.height())}, colour);
            ++paints;
        }
        if (message == WM_TIMER && kill_in_timer) {
            // For WM_TIMER wparam is the timer's id, so the timer is killed from inside its own
            // message.
            window.kill_timer(wparam);
        }
        if (message == WM_CLOSE) {
            // Anything but 0 keeps the window open; 0 lets the close go on to WM_DESTROY.
            return refuse_close ? 1 : 0;
        }
        return 0;
    }

    // Counts from the window's creation on and looks at the message number alone, so the timers of
    // all ids add up.
    [[nodiscard]] std::size_t count(std::uint32_t message) const
    {
        std::size_t n = 0;
        for (const Seen& s : seen) {
            n += s.message == message;
        }
        return n;
    }
    // Searches from the newest message back and gives null when there is none. The pointer goes
    // into `seen`, so it is good only until the next message is recorded, which may move the
    // vector's elements.
    [[nodiscard]] const Seen* last(std::uint32_t message) const
    {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
            if (it->message == message) {
                return &*it;
            }
        }
        return nullptr;
    }

    std::vector<Seen> seen;
    int paints = 0;
    std::uint32_t colour = 0x336699;  // what a paint fills the window with
    bool refuse_close = false;
    bool kill_in_timer = false;
};

class NativeWindowTest : public test::DisplayTest {
protected:
    // Gives a window that isn't shown yet, or null after noting a failure. ASSERT_TRUE can't be
    // used here, because it returns without a value, so each caller asserts on the result before
    // using it. The handler is held by the window's messages and must live as long as the window.
    std::unique_ptr<NativeWindow> make_window(RecordingHandler& handler, int width = 320, int height = 200)
    {
        WindowOptions options;
        options.title = "Zephrakon test";
        options.width = width;
        options.height = height;
        auto window = NativeWindow::create(handler, options);
        EXPECT_TRUE(window) << window.error();
        return window ? std::move(*window) : nullptr;
    }
};

TEST_F(NativeWindowTest, PaintsDoubleBufferedOntoTheScreen)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    // Nothing has run the loop yet: WM_CREATE is sent during creation and comes before any other
    // message.
    EXPECT_EQ(handler.seen.front().message, WM_CREATE);
    window->show(ShowState::normal);
    // Both must hold at the same moment, so a paint made before the window has its width doesn't
    // end the wait.
    ASSERT_TRUE(run_until([&] { return handler.paints > 0 && window->client_width() == 320; }));
    auto shot = window->capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 320);
    // The handler's colours are 0xRRGGBB and a captured pixel has alpha in its top byte, so
    // 0x336699 comes back as 0xFF336699.
    EXPECT_EQ(shot->pixel(10, 10), 0xFF336699u);
    // The last pixel of a 320 by 200 window, which shows that the fill reaches both far edges.
    EXPECT_EQ(shot->pixel(319, 199), 0xFF336699u);
    const Seen* size = handler.last(WM_SIZE);
    ASSERT_NE(size, nullptr);
    // WM_SIZE packs both sizes into lparam, with the width where a point has its x and the height
    // where it has its y.
    EXPECT_EQ(point_x(size->lparam), 320);
    EXPECT_EQ(point_y(size->lparam), 200);
    EXPECT_EQ(handler.last(WM_SHOWWINDOW)->wparam, 1u);
}

// The handler paints every pixel in its new colour: after a part is invalidated alone only that
// part shows it, and the rest keeps what was painted before until the whole window is.
TEST_F(NativeWindowTest, APartInvalidatedAloneIsTheOnlyPartPaintedAgain)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    window->show(ShowState::normal);
    ASSERT_TRUE(run_until([&] { return handler.paints > 0 && window->client_width() == 320; }));
    // Setting the colour paints nothing by itself; it shows with the next WM_PAINT.
    handler.colour = 0xCC3300;
    int paints = handler.paints;
    // The rectangle is x, y, width and height, so it covers rows 150 to 199. Row 149 must keep the
    // old colour and row 150 must have the new one.
    window->invalidate_rect({0, 150, 320, 50});
    ASSERT_TRUE(run_until([&] { return handler.paints > paints; }));
    auto shot = window->capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(10, 10), 0xFF336699u);
    EXPECT_EQ(shot->pixel(319, 149), 0xFF336699u);
    EXPECT_EQ(shot->pixel(10, 150), 0xFFCC3300u);
    EXPECT_EQ(shot->pixel(319, 199), 0xFFCC3300u);

    // A third colour, unlike both on screen, so each of the two areas shows whether it was painted
    // again.
    handler.colour = 0x00AA55;
    paints = handler.paints;
    window->invalidate();
    ASSERT_TRUE(run_until([&] { return handler.paints > paints; }));
    shot = window->capture();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixel(10, 10), 0xFF00AA55u);
    EXPECT_EQ(shot->pixel(319, 199), 0xFF00AA55u);
}

TEST_F(NativeWindowTest, PostFromAnotherThreadArrivesAndFailsOnceTheWindowIsGone)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    const PostTarget target = window->post_target();
    std::atomic<bool> posted{false};
    std::thread worker([&] { posted = target.post(WM_APP + 2, 7, 9); });
    // The worker ends before the loop runs again, so post must only queue the message and not wait
    // for the window to handle it.
    worker.join();
    EXPECT_TRUE(posted);
    ASSERT_TRUE(run_until([&] { return handler.count(WM_APP + 2) == 1; }));
    EXPECT_EQ(handler.last(WM_APP + 2)->wparam, 7u);
    EXPECT_EQ(handler.last(WM_APP + 2)->lparam, 9);

    // Queued before the window went: dropped, never delivered to a window that is gone.
    EXPECT_TRUE(target.post(WM_APP + 3, 0, 0));
    window->destroy();
    EXPECT_FALSE(window->exists());
    // The handler hears nothing after WM_DESTROY, so it is the last entry.
    EXPECT_EQ(handler.seen.back().message, WM_DESTROY);
    // Starts as true, so the false expected below can only come from post.
    std::atomic<bool> after{true};
    std::thread late([&] { after = target.post(WM_APP + 4, 0, 0); });
    late.join();
    EXPECT_FALSE(after);
    // A count of zero proves something only after the loop has had time to deliver what was still
    // queued.
    settle();
    EXPECT_EQ(handler.count(WM_APP + 3), 0u);
    EXPECT_EQ(handler.count(WM_APP + 4), 0u);
    // A target that never had a window refuses a post in the same way as one whose window is gone.
    EXPECT_FALSE(PostTarget().post(WM_APP, 0, 0));
}

TEST_F(NativeWindowTest, CloseCanBeRefused)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    handler.refuse_close = true;
    // close() asks the handler and acts on the answer before it returns, so exists() can be
    // checked without running the loop.
    window->close();
    EXPECT_TRUE(window->exists());
    handler.refuse_close = false;
    window->close();
    EXPECT_FALSE(window->exists());
    // Both calls asked, but only the second went on to destroy the window.
    EXPECT_EQ(handler.count(WM_CLOSE), 2u);
    EXPECT_EQ(handler.count(WM_DESTROY), 1u);
}

TEST_F(NativeWindowTest, TimersRepeatUntilKilled)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    window->set_timer(3, 5);
    // Three messages from a single set_timer show that the timer repeats.
    ASSERT_TRUE(run_until([&] { return handler.count(WM_TIMER) >= 3; }));
    EXPECT_EQ(handler.last(WM_TIMER)->wparam, 3u);
    // From here on the next WM_TIMER kills its own timer, so has_timer turns false while the loop
    // runs.
    handler.kill_in_timer = true;
    ASSERT_TRUE(run_until([&] { return !window->has_timer(3); }));
    const std::size_t fired = handler.count(WM_TIMER);
    // The condition never holds, so the loop runs for the whole time and a timer still alive would
    // add to the count.
    loop_->run_until([] { return false; }, std::chrono::milliseconds(40));
    EXPECT_EQ(handler.count(WM_TIMER), fired);
}

// A state that held once is what the caller waited for, even when the next moment differs (a
// picture taken while the window redraws, say).
TEST_F(NativeWindowTest, RunUntilAnswersTheFirstYes)
{
    int asked = 0;
    EXPECT_TRUE(loop_->run_until([&] { return ++asked == 3; }, std::chrono::seconds(5)));
    // The condition is true for the third call alone. Had run_until asked once more to confirm,
    // the fourth call would have said no and the count would have gone past 3.
    EXPECT_EQ(asked, 3);
    // Running out of time is reported as false.
    EXPECT_FALSE(loop_->run_until([] { return false; }, std::chrono::milliseconds(20)));
}

TEST_F(NativeWindowTest, KeysBecomeVirtualKeysAndCharacters)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    window->show(ShowState::normal);
    ASSERT_TRUE(run_until([&] { return handler.paints > 0; }));
    // The window takes the focus before any key is pressed, as keys go to what has it.
    window->focus();
    press_key(*window, 'A');
    press_key(*window, VK_TAB);
    press_key(*window, VK_OEM_COMMA, KeyModifier::control);
    press_key(*window, VK_F1 + 4);
    // The menu key is recorded as a key and also leads to the WM_CONTEXTMENU checked below.
    press_key(*window, VK_APPS);
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> characters;
    for (const Seen& seen : handler.seen) {
        if (seen.message == WM_KEYDOWN)
            keys.push_back(seen.wparam);
        if (seen.message == WM_CHAR)
            characters.push_back(seen.wparam);
    }
    // Ctrl comes first as a key of its own, as a keyboard sends it.
    EXPECT_EQ(keys, (std::vector<std::uint64_t>{'A', VK_TAB, VK_CONTROL, VK_OEM_COMMA, VK_F1 + 4, VK_APPS}));
    // 'A' without Shift gives a small a, and Tab gives its control character. Ctrl with the comma,
    // the function key and the menu key give no character.
    EXPECT_EQ(characters, (std::vector<std::uint64_t>{'a', '\t'}));
    ASSERT_NE(handler.last(WM_CONTEXTMENU), nullptr);
    // An lparam of -1 says the menu was asked for from the keyboard, so there is no mouse position
    // to open it at.
    EXPECT_EQ(handler.last(WM_CONTEXTMENU)->lparam, -1);
}

TEST_F(NativeWindowTest, DesktopDpiChangeReachesTheWindow)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    // Holds only when the desktop is at 96 as the test begins, so a test that changes the DPI has
    // to put it back.
    EXPECT_EQ(window->dpi(), 96);
    UiLoop::set_desktop_dpi(144);
    ASSERT_TRUE(run_until([&] { return handler.count(WM_DPICHANGED) == 1; }));
    EXPECT_EQ(handler.last(WM_DPICHANGED)->wparam, 144u);
    EXPECT_EQ(window->dpi(), 144);
    UiLoop::set_desktop_dpi(96);
    // Waits until the window has heard of the return to 96, so no change is left under way when
    // the test ends.
    ASSERT_TRUE(run_until([&] { return handler.count(WM_DPICHANGED) == 2; }));
}

TEST_F(NativeWindowTest, DesktopFontChangeReachesTheWindow)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    // WM_SETTINGCHANGE serves more than one setting, so only those that name the non-client
    // metrics, which include the fonts, are counted.
    const auto font_changes = [&] {
        int count = 0;
        for (const auto& seen : handler.seen)
            count += seen.message == WM_SETTINGCHANGE && seen.wparam == SPI_SETNONCLIENTMETRICS ? 1 : 0;
        return count;
    };
    UiLoop::set_desktop_font("Noto Sans 13");
    ASSERT_TRUE(run_until([&] { return font_changes() == 1; }));
    // A different font from the one just set, so there is a second change to report.
    UiLoop::set_desktop_font("Noto Sans 10");
    ASSERT_TRUE(run_until([&] { return font_changes() == 2; }));
}

// The desktop's settings outlive every window: a closed window's handlers on them must be gone,
// or the next font or theme change reaches a freed window.
TEST_F(NativeWindowTest, AClosedWindowHearsNoDesktopChangeAndTheOpenOneDoes)
{
    RecordingHandler closed_handler;
    auto closed = make_window(closed_handler);
    ASSERT_TRUE(closed);
    closed.reset();
    // Taken after the window is gone, so its WM_DESTROY is already in the number and any later
    // message would raise it.
    const std::size_t seen_by_closed = closed_handler.seen.size();
    RecordingHandler open_handler;
    auto open = make_window(open_handler);
    ASSERT_TRUE(open);
    UiLoop::set_desktop_font("Noto Sans 13");
    // The open window is the witness: once it has heard, the change has gone out, and a handler
    // left over from the closed window would have had its chance.
    ASSERT_TRUE(run_until([&] { return open_handler.count(WM_SETTINGCHANGE) >= 1; }));
    UiLoop::set_desktop_font("Noto Sans 10");
    UiLoop::set_desktop_dpi(144);
    ASSERT_TRUE(run_until([&] { return open_handler.count(WM_DPICHANGED) == 1; }));
    UiLoop::set_desktop_dpi(96);
    ASSERT_TRUE(run_until([&] { return open_handler.count(WM_DPICHANGED) == 2; }));
    EXPECT_EQ(closed_handler.seen.size(), seen_by_closed);
}

// A modal dialog holds GTK's grab: the window behind it knows it is under the dialog until it
// closes. The dialog's edit line and label, and a window's own edit line, carry the name and help
// text screen readers read.
TEST_F(NativeWindowTest, AModalDialogIsOverTheWindowAndItsItemsCarryNamesAndHelp)
{
    RecordingHandler handler;
    auto window = make_window(handler);
    ASSERT_TRUE(window);
    window->show(ShowState::normal);
    EXPECT_FALSE(window->under_modal());
    auto line = make_edit_line(*window, 7);
    ASSERT_TRUE(line);
    line->set_access_name("Search projects");
    line->set_access_help("Shows the projects whose names hold the text");
    EXPECT_EQ(line->access_name(), "Search projects");
    EXPECT_EQ(line->access_help(), "Shows the projects whose names hold the text");

    DialogTemplate dialog;
    dialog.begin(160, 60, false);
    dialog.add_item(5, DialogItemKind::label, 7, 7, 140, 10, 0);
    dialog.add_item(6, DialogItemKind::edit, 7, 20, 140, 14, WS_TABSTOP | WS_BORDER);
    bool under = false;
    std::pair<std::string, std::string> edit_texts;
    std::pair<std::string, std::string> label_texts;
    // The call returns only after host.end, so the callback may hold the locals by reference; the
    // number given to end becomes the answer.
    const int answer = run_modal_dialog(
        window.get(), dialog, [&](DialogHost& host, std::uint32_t message, std::uint64_t, std::int64_t) {
            if (message == WM_INITDIALOG) {
                host.set_item_access(6, "New name", "Lower case letters, digits and dashes");
                host.set_item_access(5, "Heading", "");
                host.window()->set_timer(1, 20);
            } else if (message == WM_TIMER) {
                host.window()->kill_timer(1);
                // Read while the dialog is still open, because the state is over by the time
                // run_modal_dialog returns.
                under = window->under_modal();
                edit_texts = host.item_access(6);
                label_texts = host.item_access(5);
                host.end(3);
            }
            return std::int64_t{0};
        });
    EXPECT_EQ(answer, 3);
    EXPECT_TRUE(under);
    EXPECT_FALSE(window->under_modal());
    EXPECT_EQ(edit_texts, (std::pair<std::string, std::string>{"New name", "Lower case letters, digits and dashes"}));
    // An empty help text comes back empty; the name isn't put in its place.
    EXPECT_EQ(label_texts, (std::pair<std::string, std::string>{"Heading", ""}));
}

}  // namespace
}  // namespace zephrakon::platform
