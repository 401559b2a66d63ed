#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/handover_socket.h"
#include "platform/ui/native_window.h"
#include "platform/ui/tray_icon.h"

// What reaches the main window from outside it: the tray icon with its tooltip, and what a
// second start of the program hands over. Both are made with each window and go with it. UI
// thread only.
namespace zephrakon::window {

// The window's messages the tray and the hand-overs post.
struct TrayMessages {
    std::uint32_t tray = 0;      // wParam 1 open, 2 quit
    std::uint32_t handover = 0;  // a hand-over waits
};

class MainTray {
public:
    // Listens for hand-overs to `instance` and shows the icon, with its menu's texts.
    void attach(const platform::PostTarget& window, const std::string& instance, const TrayMessages& messages,
                std::string_view open_text, std::string_view quit_text);
    // Stops listening; the icon stays until detach().
    void stop_handovers() { handover_.reset(); }
    void detach();
    // The icon's tooltip; sent only when it changed.
    void set_tip(const std::string& tip);
    void disable_quit();
    // A tray on the desktop shows the icon.
    [[nodiscard]] bool hosted() const { return tray_ && tray_->hosted(); }
    // A tray host was on the session bus when the icon was made.
    [[nodiscard]] bool host_on_bus() const { return tray_ && tray_->host_on_bus(); }
    [[nodiscard]] std::vector<platform::HandoverMessage> take_handovers();

private:
    std::unique_ptr<platform::HandoverListener> handover_;
    std::unique_ptr<platform::TrayIcon> tray_;  // none where no session bus runs
    std::string tip_;
};

}  // namespace zephrakon::window
