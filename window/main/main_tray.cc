/*
 * Ties the tray icon and the hand-over listener to one window. attach() makes both and clears the
 * remembered tip, so the same text is sent again to the new icon. After detach() the setters do
 * nothing and take_handovers() returns an empty list.
 */
#include "window/main/main_tray.h"

namespace zephrakon::window {

void MainTray::attach(const platform::PostTarget& window, const std::string& instance, const TrayMessages& messages,
                      std::string_view open_text, std::string_view quit_text)
{
    auto handover = platform::HandoverListener::create(instance, window, messages.handover);
    // A listener that couldn't be made leaves none, and the icon is made all the same.
    handover_ = handover ? std::move(*handover) : nullptr;
    tray_ = platform::TrayIcon::create("zephrakon-" + instance, window, messages.tray, open_text, quit_text);
    tip_.clear();
}

void MainTray::detach()
{
    handover_.reset();
    tray_.reset();
}

void MainTray::set_tip(const std::string& tip)
{
    if (!tray_ || tip == tip_)
        return;
    tip_ = tip;
    tray_->set_tooltip(tip);
}

void MainTray::disable_quit()
{
    if (tray_)
        tray_->set_quit_enabled(false);
}

std::vector<platform::HandoverMessage> MainTray::take_handovers()
{
    if (!handover_)
        return {};
    return handover_->take_messages();
}

}  // namespace zephrakon::window
