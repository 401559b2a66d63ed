/*
 * Runs the settings window from creation to destruction: it routes messages, switches pages, hands
 * them snapshots and shows notices. Messages enter at window_proc, which deals with timers and the
 * window's own posted messages and passes the others to the input or frame handler. live_ is set
 * at WM_CREATE and cleared near the end of on_destroy, so it tells whether a window exists, while
 * this object and its last snapshot can outlive that window. An ordinary close asks the current
 * page first, and the owner learns of the end through a posted message.
 */
#include "window/settings/settings_window.h"

#include <algorithm>

#include "core/encodings/text_direction.h"
#include "platform/ui/accessible_tree.h"
#include "platform/ui/font_families.h"
#include "platform/ui/window_messages.h"
#include "window/access/element_texts.h"
#include "window/servers/server_page_system.h"
#include "window/settings/general_page.h"
#include "window/settings/shared_page.h"
#include "window/shell/notices.h"
#include "window/shell/theme.h"
#include "window/shell/ui_text.h"
#include "window/worker/service_worker.h"

namespace zephrakon::window {

using namespace platform;

namespace {

// Both timers belong to the same window and arrive as WM_TIMER, so their ids must differ.
constexpr std::uintptr_t NoticeTimer = 1;
constexpr std::uintptr_t ScrollBarTimer = 2;
constexpr unsigned NoticeMilliseconds = 4000;
constexpr std::uint32_t ToastMessage = WM_APP + 30;
constexpr std::uint32_t ActionsMessage = WM_APP + 31;
constexpr std::uint32_t CloseAfterSaveMessage = WM_APP + 33;

}  // namespace

SettingsWindow::SettingsWindow(UiLanguage language, WindowSettings settings, ServiceWorker* worker, SettingsOwner owner,
                               std::optional<std::filesystem::path> data_folder)
    : language_(language)
    , right_to_left_(is_rtl(language))
    , settings_(std::move(settings))
    , worker_(worker)
    , owner_(std::move(owner))
    , data_folder_(std::move(data_folder))
    , scroll_bar_(ScrollBarTimer, [this](std::int32_t position) { scroll_to(position); })
{
    // Done in the body because building the pages already calls back into this host for its
    // language and text direction.
    pages_ = make_settings_pages(*this);
}

SettingsWindow::~SettingsWindow()
{
    // Destroying the window here lets on_destroy run while the pages and the other members it uses
    // still exist.
    if (live_ != nullptr)
        live_->destroy();
}

base::Result<void> SettingsWindow::create(const std::optional<PixelRect>& placement,
                                          const std::optional<PixelRect>& over)
{
    WindowOptions options;
    options.title = std::string(ui_text(language_, UiTextId::zephrakon_settings));
    options.role = "settings";
    options.width = 1040;
    options.height = 720;
    ZEPH_TRY(window_, NativeWindow::create(*this, options));
    // live_ is set by WM_CREATE during the call above, so null here means that WM_DESTROY has
    // already come as well.
    if (live_ == nullptr)
        return base::failed("the settings window closed while it was being made");
    live_->set_min_size(scale(560), scale(400));
    // A saved placement pairs the frame's position with the client size, as on_destroy stores it.
    if (placement) {
        live_->resize(placement->width, placement->height);
        live_->move_to(placement->x, placement->y);
    } else {
        auto area = live_->work_area();
        // At 96 DPI a work area of 1920 by 1040 gives a window of 1040 by 720; one of 1024 by 768
        // is too narrow for that and gives 860 by 600.
        bool large = area.width >= scale(1080) && area.height >= scale(760);
        auto width = std::min(scale(large ? 1040 : 860), area.width);
        auto height = std::min(scale(large ? 720 : 600), area.height);
        auto reference = over.value_or(area);
        auto x = reference.x + (reference.width - width) / 2;
        auto y = reference.y + (reference.height - height) / 2;
        // Keeps a window centred on a partly off-screen one inside the work area. With the area
        // starting at 0, a reference at x -200 and 800 wide puts a window 1040 wide at -320, which
        // becomes 0.
        x = std::max(area.x, std::min(x, area.x + area.width - width));
        y = std::max(area.y, std::min(y, area.y + area.height - height));
        live_->resize(width, height);
        live_->move_to(x, y);
    }
    live_->show(ShowState::normal);
    live_->focus();
    if (worker_) {
        worker_->set_settings_open(true);
        worker_->load_runtime_list(false);
    }
    return base::succeeded();
}

void SettingsWindow::show()
{
    if (!exists())
        return;
    live_->show(ShowState::normal);
    live_->focus();
}

void SettingsWindow::destroy_window()
{
    if (exists())
        live_->destroy();
}

bool SettingsWindow::close(bool quitting)
{
    if (!exists())
        return true;
    // A picker or question is still open, so nothing is destroyed under it. A quit is remembered,
    // and end_modal passes it to the owner.
    if (modal_open_) {
        if (quitting)
            quit_while_modal_ = true;
        show();
        return false;
    }
    // Set before the page is asked, because a page that saves first finishes through
    // CloseAfterSaveMessage, which repeats the close with this value.
    quit_held_ = quitting;
    auto* page = current();
    if (page != nullptr && !page->may_leave(LeaveReason::close_window))
        return false;
    // on_destroy reads this to tell the owner whether to quit, so it must be set before destroy.
    quit_after_close_ = quitting;
    live_->destroy();
    return true;
}

void SettingsWindow::close_after_save()
{
    // Posted, so the close starts from a later message and not inside the page code that called
    // this.
    if (exists())
        (void)live_->post_target().post(CloseAfterSaveMessage, 0, 0);
}

void SettingsWindow::on_create(NativeWindow& window)
{
    dpi_ = window.dpi();
    width_ = window.client_width();
    height_ = window.client_height();
    tooltip_.clear();
    tooltip_rect_ = {};
    dark_ = window::theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
    window.set_dark_frame(dark_);
    window.set_access_name(core::strip_bidi_controls(ui_text(language_, UiTextId::zephrakon_settings)));
    // Needs dpi_ from above, and must come before relayout at the end, which works with the fonts.
    make_fonts_for_dpi();
    toast_.attach(&window, ToastMessage);
    access_.attach(this, &access_link_);
    access_link_.set_surface(AccessibleSurface::create(window, access_link_));
    focus_ = 0;
    for (auto& page : pages_) {
        if (page->number() == current_)
            page->on_entry();
    }
    relayout();
}

void SettingsWindow::on_destroy()
{
    access_link_.set_surface(nullptr);
    access_.detach();
    published_.reset();
    live_->kill_timer(NoticeTimer);
    scroll_bar_.cancel(*live_);
    toast_.destroy();
    // The pages are told while live_ is still set, so they can still reach the window through the
    // host.
    for (auto& page : pages_)
        page->on_destroy();
    auto frame = live_->placement();
    placement_ = PixelRect{frame.x, frame.y, live_->client_width(), live_->client_height()};
    if (worker_)
        worker_->set_settings_open(false);
    // From here exists() is false. The owner's message is posted after this, once the placement
    // has been saved.
    live_ = nullptr;
    (void)owner_.target.post(owner_.closed_message, quit_after_close_ ? 1 : 0, 0);
}

void SettingsWindow::make_fonts_for_dpi()
{
    window::make_fonts(fonts_, dpi_, right_to_left_ ? window::FontScript::arabic : window::FontScript::latin,
                       [](std::string_view family) { return font_installed(family); });
}

std::int32_t SettingsWindow::scale(std::int32_t length) const
{
    // Adding 48 rounds to the nearest pixel, halves up: 5 at 144 DPI is (720 + 48) / 96 = 8. The
    // product is 64-bit so that it can't overflow.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(length) * dpi_ + 48) / 96);
}

float SettingsWindow::scale_f(float length) const
{
    return static_cast<float>(dpi_) * length / 96.0f;
}

const window::Palette& SettingsWindow::palette() const
{
    return window::theme_palette(dark_);
}

std::string SettingsWindow::ltr_text(std::string_view text) const
{
    return right_to_left_ ? core::force_ltr(text) : std::string(text);
}

SettingsPage* SettingsWindow::page(std::uint8_t number) const
{
    for (const auto& page : pages_) {
        if (page->number() == number)
            return page.get();
    }
    return nullptr;
}

SettingsPage* SettingsWindow::current() const
{
    return page(current_);
}

void SettingsWindow::open_page(std::uint8_t number)
{
    auto* target = page(number);
    if (target == nullptr || number == current_)
        return;
    // Recorded before the page is asked, so it can look up where the user wants to go; it keeps
    // this value when the page refuses and current_ stays.
    requested_ = number;
    auto* leaving = current();
    if (leaving != nullptr && !leaving->may_leave(LeaveReason::switch_page))
        return;
    current_ = number;
    scroll_ = 0;
    hot_ = {};
    // The navigation entries come first in focus_order_, in page order, so the page's index is
    // also the focus index of its entry.
    focus_ = static_cast<std::int32_t>(
        std::find_if(pages_.begin(), pages_.end(), [number](const auto& page) { return page->number() == number; }) -
        pages_.begin());
    clear_notice();
    target->on_entry();
    relayout();
    repaint();
}

void SettingsWindow::open_editor_setting()
{
    if (!exists())
        return;
    show();
    if (modal_open_)
        return;
    // open_page does nothing for the page already shown, so General is reloaded directly in that
    // case.
    if (current_ != 0)
        open_page(0);
    else if (auto* general = current())
        general->reload();
    auto* general = dynamic_cast<GeneralPage*>(page(0));
    // Still on another page means that its may_leave refused the switch.
    if (current_ != 0 || general == nullptr)
        return;
    relayout();
    // Adds the present scroll to the card's top and leaves a small gap above it: scroll 100 and
    // top 300 at 96 DPI give 392.
    scroll_to(scroll_ + general->editor_card_top() - scale(8));
    repaint();
}

void SettingsWindow::on_service_reply(const Snapshot& snapshot)
{
    bool was_connected = connected_;
    snapshot_ = snapshot;
    connected_ = snapshot.state == ConnectionState::connected;
    // With no window the pages aren't told, but the snapshot and connection state are kept, with
    // the secret results wiped.
    if (!exists()) {
        wipe_secret_results(snapshot_);
        return;
    }
    // The second argument is true just for the snapshot that turns the connection from down to up.
    // Pages must take any secret results during this call, since they are wiped from the stored
    // copy right after it.
    for (auto& page : pages_)
        page->on_snapshot(snapshot_, connected_ && !was_connected);
    wipe_secret_results(snapshot_);
    if (!snapshot.message.empty())
        show_notice(snapshot.message, true);
    relayout();
    repaint();
}

void SettingsWindow::show_save_result(const WindowSettings& saved, std::string_view error, std::string_view kept_name)
{
    settings_ = saved;
    // A write error takes precedence: when both texts are given, the kept name isn't shown.
    if (!error.empty())
        show_notice(ui_text_format(language_, UiTextId::couldnt_save_setting, {error}), true);
    else if (!kept_name.empty())
        show_notice(ui_text_format(language_, UiTextId::window_json_couldnt_read_was, {kept_name}), false);
    relayout();
    repaint();
}

void SettingsWindow::on_theme_changed()
{
    if (!exists())
        return;
    bool dark = window::theme_is_dark(static_cast<std::uint8_t>(settings_.theme));
    if (dark == dark_)
        return;
    dark_ = dark;
    live_->set_dark_frame(dark_);
    if (auto* page = current()) {
        // The order also holds items without an edit line; item_line gives null for those and they
        // are skipped.
        for (const auto& item : focus_order_) {
            if (auto* line = page->item_line(item))
                colour_server_edit_line(*this, *line);
        }
    }
    repaint();
}

bool SettingsWindow::env_copied(bool ok)
{
    auto* shared = dynamic_cast<SharedSitesPage*>(page(7));
    return exists() && shared != nullptr && shared->env_copied(ok);
}

void SettingsWindow::post_result(SettingsResult what, std::int64_t value)
{
    (void)owner_.target.post(owner_.result_message, static_cast<std::uint64_t>(what), value);
}

void SettingsWindow::begin_modal()
{
    modal_open_ = true;
    // Drops the hover and any half-made press, so neither carries over past the picker.
    hot_ = {};
    pressed_ = {};
}

bool SettingsWindow::end_modal()
{
    modal_open_ = false;
    // False tells the caller to stop, because the program is quitting or the window has gone.
    if (quit_while_modal_) {
        (void)owner_.target.post(owner_.closed_message, 1, 0);
        return false;
    }
    if (!exists())
        return false;
    // Screen reader actions still queued when the picker closes are started by a posted message,
    // after the caller has finished.
    if (!actions_.empty())
        (void)live_->post_target().post(ActionsMessage, 0, 0);
    return true;
}

void SettingsWindow::show_notice(std::string_view text, bool error)
{
    notice_ = window::notice_with_text(notice_, text, error);
    access_.announce(text, error ? access::Urgency::important : access::Urgency::ordinary,
                     ui_text(language_, UiTextId::message));
    arm_notice_timer();
    repaint();
}

void SettingsWindow::clear_notice()
{
    hide_notice(3);
}

void SettingsWindow::hide_notice(std::uint8_t step)
{
    auto next = window::notice_step(notice_, static_cast<window::NoticeEvent>(step));
    // An event that changes nothing stops here, leaving the running timer alone.
    if (next == notice_)
        return;
    notice_ = std::move(next);
    arm_notice_timer();
    if (notice_.text.empty())
        toast_.hide();
    repaint();
}

void SettingsWindow::arm_notice_timer()
{
    if (!exists())
        return;
    // A plain notice gets 4 seconds; for other states the timer is stopped, so they stay until
    // another event.
    if (window::notice_is_plain(notice_))
        live_->set_timer(NoticeTimer, NoticeMilliseconds);
    else
        live_->kill_timer(NoticeTimer);
}

void SettingsWindow::repaint()
{
    if (exists())
        live_->invalidate();
}

std::int64_t SettingsWindow::window_proc(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                         std::int64_t lparam)
{
    // Any message may change what is shown, so the element tree counts as out of date from here
    // on.
    tree_stale_ = true;
    // Restarts actions that were put off, once no picker is open and no run is under way.
    // ActionsMessage is left out because it runs them itself.
    if (actions_deferred_ && !modal_open_ && !actions_running_ && message != ActionsMessage) {
        actions_deferred_ = false;
        if (!actions_.empty())
            (void)window.post_target().post(ActionsMessage, 0, 0);
    }
    switch (message) {
    case WM_TIMER:
        if (scroll_bar_.on_timer(window, static_cast<std::uintptr_t>(wparam)))
            repaint();
        else if (wparam == NoticeTimer) {
            // Stopped before hide_notice, which may arm the same timer again; the other order
            // would cancel that.
            window.kill_timer(NoticeTimer);
            hide_notice(2);
        }
        return 0;
    case ToastMessage:
        // Maps the toast's wparam to a notice event: 0 stays 0, 2 becomes 3, and other values
        // become 1.
        hide_notice(wparam == 0 ? 0 : wparam == 2 ? 3 : 1);
        return 0;
    case ActionsMessage:
        run_element_actions();
        return 0;
    case CloseAfterSaveMessage:
        (void)close(quit_held_);
        return 0;
    case SwitchPageMessage:
        switch_page_by_key(wparam == 1);
        return 0;
    case StepFocusMessage:
        step_focus(wparam == 1);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSELEAVE:
    case WM_MOUSEWHEEL:
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
    case WM_KEYDOWN:
        return on_input_message(message, wparam, lparam);
    default:
        return on_frame_message(window, message, wparam, lparam);
    }
}

std::int64_t SettingsWindow::on_frame_message(NativeWindow& window, std::uint32_t message, std::uint64_t wparam,
                                              std::int64_t lparam)
{
    switch (message) {
    case WM_CREATE:
        // Must precede on_create, whose relayout and page calls may ask the host for the window.
        live_ = &window;
        on_create(window);
        return 0;
    case WM_DESTROY:
        on_destroy();
        return 0;
    case WM_SIZE:
        width_ = low_word(static_cast<std::uint64_t>(lparam));
        height_ = high_word(static_cast<std::uint64_t>(lparam));
        relayout();
        repaint();
        return 0;
    case WM_DPICHANGED:
        dpi_ = static_cast<std::int32_t>(wparam);
        // Fonts are remade first, so that the layout measures text at the new size.
        make_fonts_for_dpi();
        relayout();
        repaint();
        return 0;
    case WM_SETTINGCHANGE:
        if (wparam == 1)
            on_theme_changed();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        repaint();
        return 0;
    case WM_COMMAND:
        // A page's edit line tells its changes; the page knows its own control ids.
        if (high_word(wparam) == EN_CHANGE && current() != nullptr)
            current()->on_edit_change(static_cast<std::int32_t>(low_word(wparam)));
        else if (high_word(wparam) == EN_SETFOCUS)
            focus_edit(static_cast<std::int32_t>(low_word(wparam)));
        return 0;
    case WM_PAINT:
        paint(window);
        return 0;
    case WM_CLOSE: {
        // 0 lets the window go; a page may keep it for a question first.
        quit_held_ = false;
        auto* page = current();
        if (modal_open_ || (page != nullptr && !page->may_leave(LeaveReason::close_window)))
            return 1;
        quit_after_close_ = false;
        return 0;
    }
    default:
        return 0;
    }
}

}  // namespace zephrakon::window
