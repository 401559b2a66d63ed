#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/native_window.h"
#include "platform/ui/text_measure.h"
#include "window/main/main_access.h"
#include "window/shell/notices.h"
#include "window/shell/toast.h"
#include "window/shell/ui_fonts.h"

// The main window's notice: its text, how long a plain one stays, the toast that shows it and the
// file its "Show in folder" action shows. Each change is announced to screen readers and repaints
// the window it belongs to. UI thread only.
namespace zephrakon::window {

class MainNotice {
public:
    // `window` is the owner's window as it holds it: none while one is being made again.
    MainNotice(const std::unique_ptr<platform::NativeWindow>& window, MainAccess& access);

    // The toast goes with its window: attach it once the window is made, destroy it as it goes.
    void attach(platform::NativeWindow& window, std::uint32_t toast_message);
    void detach(platform::NativeWindow& window);

    // Replaces the notice; a plain one goes after 4 seconds, an error stays until closed.
    void show(std::string_view text, bool error);
    // A plain notice whose action (`action_text`) shows `file`.
    void show_with_file(std::string_view text, const std::string& file, std::string_view action_text);
    void step(NoticeEvent event);
    // The file the action shows, taken; the notice closes.
    [[nodiscard]] std::string take_file();
    // Closes an error notice; a plain one stays its time.
    void dismiss_error();
    // The timer restarts for a plain notice, stops for another (after a re-creation, say).
    void arm_timer();
    // Forgets how long the pointer held the notice (a new window has no pointer over it).
    void drop_hold() { state_.hold = 0; }
    // A timer of `window` ran out: the notice's goes; false for another timer.
    bool on_timer(platform::NativeWindow& window, std::uintptr_t id);
    // What the toast reported (ToastMessage's wParam); true when its action was chosen.
    [[nodiscard]] bool on_toast_message(std::uint64_t what);
    // Esc closes an error notice and one with an action; true when it did.
    bool escape();
    // Shows the toast above `bottom` (client pixels of the layout), or hides it.
    void place(platform::TextMeasure& measure, const Font& font, std::int32_t width, std::int32_t bottom,
               std::int32_t dpi, bool dark, bool right_to_left);

    [[nodiscard]] const NoticeState& state() const { return state_; }
    [[nodiscard]] const Toast& toast() const { return toast_; }
    // Where the toast was last placed, client pixels of the layout; empty when hidden.
    [[nodiscard]] const ToastLayout& toast_layout() const { return toast_layout_; }

private:
    void repaint();

    const std::unique_ptr<platform::NativeWindow>& window_;
    MainAccess& access_;
    NoticeState state_;
    Toast toast_;
    std::string file_;  // what the action shows
    ToastLayout toast_layout_;
};

}  // namespace zephrakon::window
