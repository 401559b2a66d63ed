#include "platform/ui/ui_loop.h"

#include <gtk/gtk.h>

namespace zephrakon::platform {

base::Result<UiLoop> UiLoop::create()
{
    if (!gtk_init_check(nullptr, nullptr))
        return base::failed("can't open the display (DISPLAY or WAYLAND_DISPLAY)");
    return UiLoop();
}

void UiLoop::run()
{
    ++depth_;
    gtk_main();
    --depth_;
}

void UiLoop::quit()
{
    if (depth_ > 0) {
        gtk_main_quit();
    }
}

bool UiLoop::run_until(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Done once `done` said so: asking again could meet a state that came after it.
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // Blocks for at most a short while so the deadline is kept without a busy loop.
        if (!g_main_context_iteration(nullptr, FALSE)) {
            g_usleep(2000);
        }
    }
}

void UiLoop::set_desktop_dpi(int dpi)
{
    GtkSettings* settings = gtk_settings_get_default();
    if (settings != nullptr) {
        g_object_set(settings, "gtk-xft-dpi", dpi * 1024, nullptr);
    }
}

void UiLoop::set_desktop_font(const char* font)
{
    GtkSettings* settings = gtk_settings_get_default();
    if (settings != nullptr) {
        g_object_set(settings, "gtk-font-name", font, nullptr);
    }
}

}  // namespace zephrakon::platform
