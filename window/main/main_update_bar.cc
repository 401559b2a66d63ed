// The update bar in the main window: its snapshots, layout, painting, buttons and keys.
#include "window/main/main_update_bar.h"

#include <ctime>
#include <utility>

#include "core/system/steady_clock.h"
#include "platform/ui/window_messages.h"
#include "window/firstrun/updates_card_texts.h"
#include "window/shell/desktop_programs.h"
#include "window/shell/theme_palette.h"
#include "window/shell/ui_text.h"

namespace zephrakon::window {

using namespace platform;

namespace {

// Today's date in the local time zone, as the bar writes it.
std::string local_today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local tm instead of the library's shared one.
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 130 and 0 become 2030 and 1. Hour and minute
    // are left at 0.
    return format_date({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0, 0});
}

}  // namespace

// bar_ is given this object as its way back to the window: its requests arrive in the methods
// below and go on through the hooks.
MainUpdateBar::MainUpdateBar(MainView& view, UpdateBarHooks hooks)
    : view_(view)
    , hooks_(std::move(hooks))
    , bar_(*this)
{
}

void MainUpdateBar::on_snapshot()
{
    take_status(hooks_.hidden());
}

void MainUpdateBar::take_status(bool hidden)
{
    // A version that became ready behind the wizard is told once the bar shows it.
    if (std::optional<std::string> ready =
            bar_.take_status(view_.snapshot().update, hidden, core::steady_now_ns(), local_today(), view_.language()))
        hooks_.announce(*ready);
}

bool MainUpdateBar::lay_out()
{
    const bool hidden = hooks_.hidden();
    // Catches the bar being covered or uncovered between snapshots, so it needn't wait for the
    // next one. It also runs again while the bar is hidden for a reason of its own.
    if (hidden != (bar_.mode() == UpdateBarMode::hidden))
        take_status(hidden);
    bar_.lay_out(view_.metrics().width, view_.metrics().dpi, view_.fonts(), view_.measure(), view_.language());
    // Read after the layout, so the caller learns whether the bar takes up room this time.
    return bar_.layout().mode != UpdateBarMode::hidden;
}

void MainUpdateBar::paint(Canvas& canvas, int pass)
{
    auto hot = UpdateButton::none;
    const auto& hover = view_.hover();
    // The kinds 48 to 51 are the bar's buttons and carry UpdateButton's own numbers; hit() and
    // press() cast on the same footing, so the two enums must change together.
    if (static_cast<int>(hover.kind) >= 48 && static_cast<int>(hover.kind) <= 51)
        hot = static_cast<UpdateButton>(hover.kind);
    const auto* window = view_.native();
    bool shown = window && window->has_focus();
    bar_.paint(canvas, theme_palette(view_.dark()), view_.fonts(), view_.metrics().dpi, hot, shown, view_.language(),
               pass);
}

HitKind MainUpdateBar::hit(std::int32_t x, std::int32_t y) const
{
    return static_cast<HitKind>(bar_.hit(x, y));
}

void MainUpdateBar::press(HitKind kind)
{
    bar_.press(static_cast<UpdateButton>(kind), local_today(), view_.language());
}

bool MainUpdateBar::key(std::uint32_t key, bool shift)
{
    // With no button focused the key isn't the bar's, and false leaves it to the caller.
    if (bar_.focused() == UpdateButton::none)
        return false;
    // A key without a mapping still reaches the bar as other, and the bar decides whether it was
    // used. Down counts as Escape; left and right go as pressed, with the text direction beside
    // them.
    UpdateBarKey mapped = UpdateBarKey::other;
    if (key == VK_TAB)
        mapped = shift ? UpdateBarKey::back_tab : UpdateBarKey::tab;
    else if (key == VK_RETURN || key == VK_SPACE)
        mapped = UpdateBarKey::activate;
    else if (key == VK_ESCAPE || key == VK_DOWN)
        mapped = UpdateBarKey::escape;
    else if (key == VK_LEFT)
        mapped = UpdateBarKey::left;
    else if (key == VK_RIGHT)
        mapped = UpdateBarKey::right;
    return bar_.key(mapped, view_.right_to_left(), local_today(), view_.language());
}

bool MainUpdateBar::downloading_and_connected() const
{
    return view_.worker() && view_.snapshot().update.state == client::UpdateState::downloading;
}

void MainUpdateBar::cancel_update()
{
    // The worker is used untested, so this may be called only while there is one, as
    // downloading_and_connected() checks.
    view_.worker()->cancel_update();
    hooks_.cancelled();
}

void MainUpdateBar::update_now()
{
    hooks_.update_now();
}

void MainUpdateBar::open_notes(const std::string& address)
{
    // Only a failure is told, with the address in the notice so the user can open it by hand.
    if (!open_address(address))
        show_notice(ui_text_format(view_.language(), UiTextId::main_couldnt_open, {address}), true);
}

void MainUpdateBar::show_notice(const std::string& text, bool error)
{
    hooks_.notice(text, error);
}

void MainUpdateBar::focus_after_bar(bool tab)
{
    hooks_.focus_after(tab);
}

void MainUpdateBar::focus_before_bar()
{
    hooks_.focus_before();
}

void MainUpdateBar::repaint()
{
    view_.invalidate();
}

}  // namespace zephrakon::window
