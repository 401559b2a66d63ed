/*
 * Keeps the one current notice and decides when it goes, while the toast only draws it. New text
 * enters through show(); timer, pointer, close and Esc events go through step(), where
 * notice_step() gives the next state. Both then set the timer again and invalidate the window. The
 * toast gets a changed state in place(), so a change shows there with the next placement; only an
 * emptied notice hides it at once.
 */
#include "window/main/main_notice.h"

#include <utility>

namespace zephrakon::window {

namespace {

constexpr std::uintptr_t NoticeTimer = 2;
constexpr unsigned NoticeMilliseconds = 4000;

}  // namespace

MainNotice::MainNotice(const std::unique_ptr<platform::NativeWindow>& window, MainAccess& access)
    : window_(window)
    , access_(access)
{
}

void MainNotice::attach(platform::NativeWindow& window, std::uint32_t toast_message)
{
    toast_.attach(&window, toast_message);
}

void MainNotice::detach(platform::NativeWindow& window)
{
    window.kill_timer(NoticeTimer);
    toast_.destroy();
}

void MainNotice::show(std::string_view text, bool error)
{
    state_ = notice_with_text(state_, text, error);
    arm_timer();
    access_.announce(text, error);
    repaint();
}

void MainNotice::show_with_file(std::string_view text, const std::string& file, std::string_view action_text)
{
    show(text, false);
    if (text.empty())
        return;
    file_ = file;
    state_.action_text = action_text;
    // show() armed the timer before the action text was in the state, so whether the notice counts
    // as plain is asked again.
    arm_timer();
    repaint();
}

void MainNotice::step(NoticeEvent event)
{
    auto next = notice_step(state_, event);
    if (next == state_)
        return;
    state_ = std::move(next);
    arm_timer();
    if (state_.text.empty())
        toast_.hide();
    repaint();
}

std::string MainNotice::take_file()
{
    // step() leaves file_ alone, so it is emptied here; a second call returns an empty string.
    std::string file = std::exchange(file_, {});
    step(NoticeEvent::closed);
    return file;
}

void MainNotice::dismiss_error()
{
    if (state_.error == 1)
        step(NoticeEvent::closed);
}

void MainNotice::arm_timer()
{
    if (!window_)
        return;
    if (notice_is_plain(state_))
        window_->set_timer(NoticeTimer, NoticeMilliseconds);
    else
        window_->kill_timer(NoticeTimer);
}

bool MainNotice::on_timer(platform::NativeWindow& window, std::uintptr_t id)
{
    if (id != NoticeTimer)
        return false;
    // A window timer repeats until it is killed. Killing it before step() keeps a timer that
    // step() arms again.
    window.kill_timer(NoticeTimer);
    step(NoticeEvent::timer_ran_out);
    return true;
}

bool MainNotice::on_toast_message(std::uint64_t what)
{
    // 3 with an action leaves the notice open, as take_file() closes it; 3 without one closes it
    // like other values.
    if (what == 0)
        step(NoticeEvent::pointer_entered);
    else if (what == 1)
        step(NoticeEvent::pointer_left);
    else if (what == 3 && !state_.action_text.empty())
        return true;
    else
        step(NoticeEvent::closed);
    return false;
}

bool MainNotice::escape()
{
    if (state_.text.empty() || (state_.error != 1 && state_.action_text.empty()))
        return false;
    step(NoticeEvent::closed);
    return true;
}

void MainNotice::place(platform::TextMeasure& measure, const Font& font, std::int32_t width, std::int32_t bottom,
                       std::int32_t dpi, bool dark, bool right_to_left)
{
    auto layout = Toast::measure(measure, state_, font, width, bottom, dpi, right_to_left);
    toast_.show(state_, layout, font, dark, dpi, right_to_left);
    toast_layout_ = toast_.shown() ? layout : ToastLayout{};
}

void MainNotice::repaint()
{
    if (window_)
        window_->invalidate();
}

}  // namespace zephrakon::window
