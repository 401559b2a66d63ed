#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "platform/ui/ui_loop.h"
#include "window/shell/ui_language.h"
#include "window/uninstall/removal_notes.h"
#include "window/uninstall/uninstall_data.h"

// The uninstall screens of the window program: the setup library's uninstall window, loaded from
// beside the program and driven through its exports, shows the choices, the steps and the
// outcome; the window program does the work behind it (the certificate, stopping the service, the
// clean-up) on a worker thread, and hands the removal of the program to its staged copy.
namespace zephrakon::window {

// Where the removal got to, shared by the worker thread and the UI thread.
struct UninstallProgressBox {
    std::mutex lock;
    int step = 0;  // 0 the certificate, 1 stopping, 2 deleting
    bool finished = false;
    bool failed = false;  // the removal stopped at `step`
    std::string heading;  // the outcome page's heading once finished
    std::string body;
    bool handed_over = false;  // the removal run of the program took over
    // Once finished, when the program goes too: the notes for the removal run (the UI thread adds
    // where the window stands and starts it).
    std::optional<RemovalNotes> removal;
    // Called after each change, outside the lock, from the worker thread; may be empty.
    std::function<void()> changed;
};

// The steps of the removal, each after the one before, until the outcome is in `box`: the
// certificate, then the clean of `data_folder`; when a package installed the program, the notes
// for its removal run.
void run_uninstall(UiLanguage language, UninstallTicks ticks, const std::filesystem::path& data_folder,
                   UninstallProgressBox& box);

// The whole screens for this user's data folder, on the UI loop that is already up; 0 when the
// removal run took over, the clean-up went through or the user cancelled, 1 when the removal
// failed or the setup library can't be used (a message box says why).
[[nodiscard]] int uninstall_screens_phase(platform::UiLoop& loop, UiLanguage language,
                                          const std::optional<std::filesystem::path>& data_folder);

}  // namespace zephrakon::window
