/*
 * Receives the main window's messages and passes each to the part that handles it. window_proc
 * first marks the accessibility tree stale, then sorts the message by kind into frame, input or
 * the program's own messages, and the chosen handler switches on it again. A new message therefore
 * needs a case in both places; with one missing it is answered with 0 and nothing happens. The
 * handlers change state that painting and hit testing read, such as metrics_ and hover_, and so
 * ask for a repaint themselves where one is needed.
 */
#include <algorithm>

#include "platform/ui/window_messages.h"
#include "window/main/main_window.h"
#include "window/shell/theme.h"

// The main window's messages, each handed to the part it is for.
namespace zephrakon::window {

using namespace platform;

std::int64_t MainWindow::window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                     std::int64_t lparam)
{
    // Any message may change what the screen shows: the element tree is built again when read.
    access_.mark_stale();
    switch (message) {
    case WM_CREATE:
    case WM_DESTROY:
    case WM_SIZE:
    case WM_DPICHANGED:
    case WM_SETTINGCHANGE:
    case SettingsResultMessage:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_ENDSESSION:
        return on_frame_message(window, message, wparam, lparam);
    case WM_COMMAND:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
    case WM_CONTEXTMENU:
        return on_input_message(window, message, wparam, lparam);
    case WM_TIMER:
    case ToastMessage:
    case ShowWindowMessage:
    case TrayMessage:
    case SnapshotMessage:
    case SettingsClosedMessage:
    case TrashMessage:
    case OpenBackupMessage:
    case MakeSearchMessage:
    case HandoverArrived:
    case PhpEscapeMessage:
    case PhpTabSwitchMessage:
    case ElementActionsMessage:
    case FirstRunTrustMessage:
        return on_own_message(window, message, wparam);
    default:
        return 0;
    }
}

// Every message here is answered with 0 except a WM_CLOSE that was dealt with, which gives 1.
std::int64_t MainWindow::on_frame_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam)
{
    switch (message) {
    case WM_CREATE:
        on_create(window);
        return 0;
    case WM_DESTROY:
        on_destroy();
        return 0;
    case WM_SIZE:
        // The low word of lparam is the new client width and the high word its height. Both must
        // be stored before layout() reads them, and the scroll position is set again after it,
        // against the new size.
        metrics_.width = low_word(static_cast<std::uint64_t>(lparam));
        metrics_.height = high_word(static_cast<std::uint64_t>(lparam));
        layout();
        list_.set_scroll(list_.scroll());
        window.invalidate();
        return 0;
    case WM_DPICHANGED:
        on_dpi_changed(static_cast<std::int32_t>(wparam), lparam);
        return 0;
    case WM_SETTINGCHANGE:
        if (wparam == 1) {
            bool dark = theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
            // The setting message can come without a change of theme; the comparison avoids
            // applying the same theme again.
            if (dark != dark_) {
                dark_ = dark;
                apply_theme();
            }
        } else if (wparam == SPI_SETNONCLIENTMETRICS) {
            // The fonts are looked for again (a family may have come or gone) and measured anew.
            update_fonts();
            layout();
            window.invalidate();
        }
        return 0;
    case SettingsResultMessage:
        on_settings_result(wparam, lparam);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        window.invalidate();
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_CLOSE:
        // Once quitting has begun, a further close neither hides the window nor starts a second
        // quit.
        if (quitting_)
            return 0;
        // Closing hides to the tray; where no tray shows the icon nothing could bring the window
        // back, so closing quits as the close setting's quit choice does.
        first_run_->finish();
        // There are three outcomes: quit, hide, or stay. If the settings host's close(false)
        // returns false, the window remains visible.
        if (settings_.close_quits || !tray_hosted())
            quit();
        else if (settings_host_.close(false))
            window.show(ShowState::hidden);
        return 1;
    case WM_ENDSESSION:
        // The session ends: window.json gets what it keeps, and the program goes as its Quit does.
        if (wparam == 1) {
            // wparam is 0 when the end of the session was called off, and then nothing is done.
            // ENDSESSION_CLOSEAPP means the program is asked to close so that files it uses can be
            // replaced; the session may go on, so quit() has to be called for the program to go.
            first_run_->finish();
            if ((lparam & ENDSESSION_CLOSEAPP) != 0)
                quit();
        }
        return 0;
    default:
        return 0;
    }
}

std::int64_t MainWindow::on_input_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                          std::int64_t lparam)
{
    switch (message) {
    case WM_COMMAND:
        // The low word is the control's id, the high word its notification. Setting the text from
        // code raises EN_CHANGE too, and setting_text() keeps that from counting as typing. Every
        // id from FirstPhpEditId up goes to the panel, so other controls need ids below it.
        if (low_word(wparam) == SearchBoxId && high_word(wparam) == EN_CHANGE && !list_.search_line().setting_text())
            list_.on_search_changed();
        else if (low_word(wparam) == wizard_->name_field_id() && high_word(wparam) == EN_CHANGE)
            wizard_->on_name_change();
        else if (low_word(wparam) >= FirstPhpEditId)
            panel_.on_php_edit(static_cast<std::int32_t>(low_word(wparam)), high_word(wparam));
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move(point_x(lparam), point_y(lparam));
        return 0;
    case WM_LBUTTONDOWN:
        on_button_down(point_x(lparam), point_y(lparam));
        return 0;
    case WM_LBUTTONUP:
        on_button_up(point_x(lparam), point_y(lparam));
        return 0;
    case WM_MOUSELEAVE:
        // The single | is deliberate: all three scroll bars must drop their hover, while || would
        // stop at the first that had one and leave the others lit.
        if (list_.scroll_bar().take_hover() | panel_.scroll_bar().take_hover() | first_run_->leave_scroll_bar() ||
            hover_.kind != HitKind::nothing) {
            hover_ = {};
            window.invalidate();
        }
        return 0;
    case WM_MOUSEWHEEL: {
        // The delta is signed, so the cast matters: a high word of 65416 is -120, one notch
        // towards the user. In the list that gives scroll + s(60), one step down.
        auto delta = static_cast<std::int16_t>(high_word(wparam));
        if (first_run_->page_open()) {
            first_run_->wheel(delta);
            return 0;
        }
        // The wizard lies over the list: the hidden list stays where it was.
        if (wizard_->open())
            return 0;
        // Wheel messages carry screen coordinates, unlike the other mouse messages. With the
        // client area starting at 300, a pointer at 340 is at x 40, and only then can x be
        // mirrored.
        auto [origin_x, origin_y] = window.client_to_screen(0, 0);
        auto x = point_x(lparam) - origin_x;
        auto mirrored = right_to_left_ ? metrics_.width - 1 - x : x;
        bool over_panel = panel_.layout().panel.contains(mirrored, point_y(lparam) - origin_y);
        // In the narrow layout the panel covers the list and takes the wheel wherever the pointer
        // is; in the wide one, only when the pointer is over it.
        if (panel_.shown() && (over_panel || !is_wide(panel_.frame())))
            panel_.wheel(delta);
        else
            list_.set_scroll(list_.scroll() - delta * metrics_.s(60) / 120);
        return 0;
    }
    // When the capture is lost, the button release that would end a drag may never arrive, so the
    // drags of all three scroll bars end here.
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        list_.scroll_bar().cancel(window);
        panel_.scroll_bar().cancel(window);
        first_run_->cancel_scroll_bar();
        return 0;
    // Bit 30 of lparam is set if the key was already down, which marks a repeat. Only Space is
    // held back; arrows and other keys may repeat.
    case WM_KEYDOWN:
        // A held Space doesn't switch the project again and again.
        if (wparam == VK_SPACE && (lparam & (1 << 30)) != 0)
            return 0;
        on_key_down(static_cast<std::uint32_t>(wparam));
        return 0;
    case WM_CONTEXTMENU:
        on_context_menu(lparam);
        return 0;
    default:
        return 0;
    }
}

std::int64_t MainWindow::on_own_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam)
{
    switch (message) {
    case WM_TIMER:
        // Timers are told apart by id: each scroll bar is asked in turn, and the first that knows
        // the id ends the search.
        if (list_.scroll_bar().on_timer(window, static_cast<std::uintptr_t>(wparam)) ||
            panel_.scroll_bar().on_timer(window, static_cast<std::uintptr_t>(wparam)) ||
            first_run_->scroll_bar_timer(static_cast<std::uintptr_t>(wparam)))
            return 0;
        // The hook gets only the timers that neither a scroll bar nor the notice took.
        if (!notice_.on_timer(window, static_cast<std::uintptr_t>(wparam)) && timer_hook_)
            (void)timer_hook_(static_cast<std::uintptr_t>(wparam));
        return 0;
    case ToastMessage:
        if (notice_.on_toast_message(wparam))
            show_notice_file();
        return 0;
    case ShowWindowMessage:
        show_window();
        return 0;
    case TrayMessage:
        if (wparam == 1)
            show_window();
        else if (wparam == 2)
            quit();
        return 0;
    case SnapshotMessage:
        apply_snapshot();
        return 0;
    case SettingsClosedMessage:
        on_settings_closed(wparam == 1);
        return 0;
    case TrashMessage:
        dialogs_.on_trash_message();
        return 0;
    case OpenBackupMessage:
        dialogs_.on_open_backup_message();
        return 0;
    case MakeSearchMessage:
        make_search_box();
        return 0;
    case HandoverArrived:
        take_handovers();
        return 0;
    case FirstRunTrustMessage:
        first_run_->page().trust_ca();
        return 0;
    case PhpEscapeMessage:
    case PhpTabSwitchMessage:
        // The window takes the keyboard back from the PHP line before the panel decides where the
        // focus goes. The panel is told 0 for Escape, 1 for a tab switch with wparam 1, and -1 for
        // any other switch.
        window.focus();
        panel_.on_php_escape(message == PhpTabSwitchMessage ? (wparam == 1 ? 1 : -1) : 0);
        window.invalidate();
        return 0;
    case ElementActionsMessage:
        access_.run_actions();
        return 0;
    default:
        return 0;
    }
}

}  // namespace zephrakon::window
