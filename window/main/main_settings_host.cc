/*
 * Opens and closes the settings window for the main window and remembers its place. open() shows a
 * window that still exists, or builds one and gives it the snapshot once creation worked.
 * on_closed() and drop_for_recreation() end in forget(), which reads the placement before the
 * object goes. destroy_window() and end() keep the object, so exists() is tested besides the
 * pointer.
 */
#include "window/main/main_settings_host.h"

#include <cstdio>
#include <string>

namespace zephrakon::window {

void MainSettingsHost::open(const SettingsStart& start, const platform::NativeWindow& main, const Snapshot& snapshot)
{
    if (window_ && window_->exists()) {
        window_->show();
        return;
    }
    // An object whose window is gone may still be held; its place is read before the assignment
    // below destroys it.
    if (window_)
        placement_ = window_->saved_placement();
    window_ =
        std::make_unique<SettingsWindow>(start.language, start.settings, start.worker, start.owner, start.data_folder);
    std::optional<platform::PixelRect> over;
    if (main.visible())
        over = main.placement();
    if (auto made = window_->create(placement_, over); !made) {
        std::fprintf(stderr, "Zephrakon: %s\n", made.error().c_str());
        window_.reset();
        return;
    }
    window_->on_service_reply(snapshot);
}

void MainSettingsHost::on_closed()
{
    // A closed message may come from a window a language change already replaced.
    if (window_ && !window_->exists())
        forget();
}

bool MainSettingsHost::drop_for_recreation()
{
    // Read before the destruction, after which it would be false.
    bool open = window_ && window_->exists();
    if (window_) {
        window_->destroy_window();
        forget();
    }
    return open;
}

void MainSettingsHost::destroy_window()
{
    if (window_)
        window_->destroy_window();
}

void MainSettingsHost::end()
{
    if (window_) {
        window_->drop_worker();
        window_->destroy_window();
    }
}

bool MainSettingsHost::close(bool quitting)
{
    return !window_ || window_->close(quitting);
}

bool MainSettingsHost::shown_without_modal() const
{
    return window_ && window_->exists() && !window_->modal_open();
}

bool MainSettingsHost::modal_open() const
{
    return window_ && window_->modal_open();
}

void MainSettingsHost::forget()
{
    placement_ = window_->saved_placement();
    window_.reset();
}

}  // namespace zephrakon::window
