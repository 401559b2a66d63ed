#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/ui/native_window.h"
#include "window/settings/settings_window.h"
#include "window/shell/window_settings.h"
#include "window/worker/service_worker.h"

// The settings window as the main window holds it: at most one, made when opened, forgotten
// when it went; where it was when closed is where it opens next. UI thread only.
namespace zephrakon::window {

// What a settings window is made from.
struct SettingsStart {
    UiLanguage language;
    const WindowSettings& settings;
    ServiceWorker* worker;
    const std::optional<std::filesystem::path>& data_folder;
    SettingsOwner owner;
};

class MainSettingsHost {
public:
    // Brings the open window to the front, or makes one over `main` (its placement when shown)
    // and gives it `snapshot`. A window that can't be made is said on stderr and forgotten.
    void open(const SettingsStart& start, const platform::NativeWindow& main, const Snapshot& snapshot);
    // The window said it went: one that is gone is forgotten, its place kept.
    void on_closed();
    // Destroys the window for a re-creation of the main window; true when one was open.
    bool drop_for_recreation();
    // The window goes now without asking its pages.
    void destroy_window();
    // The main window is going for good: the window lets go of the worker and goes.
    void end();
    // Asks the pages and closes; true when no window is left.
    [[nodiscard]] bool close(bool quitting);
    // The window is open and no picker of its own is.
    [[nodiscard]] bool shown_without_modal() const;
    [[nodiscard]] bool modal_open() const;
    // None while closed.
    [[nodiscard]] SettingsWindow* window() const { return window_.get(); }

private:
    void forget();

    std::unique_ptr<SettingsWindow> window_;
    std::optional<platform::PixelRect> placement_;  // where it was closed last
};

}  // namespace zephrakon::window
