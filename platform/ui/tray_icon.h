#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/native_window.h"

namespace zephrakon::platform {

struct TrayParts;

// The window program's icon in the desktop's tray: a StatusNotifierItem with a two-item menu.
// Choosing an item posts `message` to the window with wParam 1 (open) or 2 (quit). Made only
// where a session bus exists (no bus, no tray host); hosted() says whether a tray shows it: where
// none does, closing the window quits. UI thread only.
class TrayIcon {
public:
    [[nodiscard]] static std::unique_ptr<TrayIcon> create(std::string_view id, PostTarget window, std::uint32_t message,
                                                          std::string_view open_text, std::string_view quit_text);
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon();

    // The text a tray shows beside or under the icon.
    void set_tooltip(std::string_view text);
    void set_quit_enabled(bool enabled);
    [[nodiscard]] bool hosted() const;
    // A tray host was on the session bus when the icon was made: hosted() is about to turn true.
    // False where none is (plain GNOME), so no tray will show the icon.
    [[nodiscard]] bool host_on_bus() const;

private:
    TrayIcon() = default;
    std::unique_ptr<TrayParts> parts_;
};

}  // namespace zephrakon::platform
