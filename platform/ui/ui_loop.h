#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/result/result.h"

namespace zephrakon::platform {

// The window program's event loop on GTK's main context. Made once, on the thread that then
// runs every window; everything of this layer but PostTarget::post runs on that thread.
class UiLoop {
public:
    // Opens the display ($DISPLAY or Wayland's); refused when there is none.
    [[nodiscard]] static base::Result<UiLoop> create();

    UiLoop(UiLoop&&) = default;
    UiLoop& operator=(UiLoop&&) = default;

    // Runs until `quit`.
    void run();
    // Ends the innermost `run`; a later `run` waits again.
    void quit();
    // Handles pending events until `done` answers true or `limit` passes; whether it answered true.
    // Tests and modal helpers drive the loop with it.
    bool run_until(const std::function<bool()>& done, std::chrono::milliseconds limit);

    // Sets the desktop's text resolution as a settings daemon would (96 is 100 %); every window
    // hears WM_DPICHANGED. The screenshot tool and the tests paint at a chosen DPI with it.
    static void set_desktop_dpi(int dpi);
    // Sets the desktop's interface font as a settings daemon would ("Noto Sans 11"); every
    // window hears WM_SETTINGCHANGE with SPI_SETNONCLIENTMETRICS. For tests.
    static void set_desktop_font(const char* font);

private:
    UiLoop() = default;
    int depth_ = 0;  // nested runs, for quit
};

}  // namespace zephrakon::platform
