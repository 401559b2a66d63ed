#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "platform/installer/install_places.h"
#include "platform/installer/installer_messages.h"
#include "platform/installer/installer_progress.h"

namespace zephrakon::platform {
class PreparedPackage;
}

// The state an install or removal shares between a window and the worker thread that runs the
// package engine: the progress in thousandths, the highest setup step reached and the last error,
// handed to the window as three worker messages. A quiet run has no window and posts nothing.
namespace zephrakon::setup {

enum class WorkerMessage { progress = 1, step = 2, result = 3 };

// Hears a worker message on the worker thread; posts it on to the window's own thread.
using WorkerPost = std::function<void(WorkerMessage, std::uint32_t value)>;

class InstallerRun {
public:
    explicit InstallerRun(WorkerPost window = {})
        : window_(std::move(window))
    {
    }

    // Runs the engine on the calling thread until it ends; its result.
    [[nodiscard]] std::uint32_t install(const std::filesystem::path& package, const platform::InstallPlaces& places);
    [[nodiscard]] std::uint32_t remove(const std::string& product_code, const platform::InstallPlaces& places);
    // Installs a package already copied and checked, writing each action and error to `log` when
    // it isn't empty (the file is started anew).
    [[nodiscard]] std::uint32_t install_prepared(const platform::PreparedPackage& package,
                                                 const platform::InstallPlaces& places,
                                                 const std::filesystem::path& log);

    // Posts one worker message while a window is attached.
    void post(WorkerMessage message, std::uint32_t value);
    // No worker message reaches the window after this; a window calls it first when it goes.
    void detach_window();
    // The engine's messages: progress and steps to the window, errors kept, a cancel answered.
    [[nodiscard]] int handle(const platform::InstallerMessage& message);

    [[nodiscard]] std::string last_error();
    void request_cancel() { cancel_ = true; }

private:
    std::mutex lock_;    // guards every member below but cancel_
    WorkerPost window_;  // empty without a window or once detached
    platform::InstallerProgress progress_;
    int last_permille_ = -1;  // so the first progress is always posted
    int highest_step_ = -1;   // so step 0 is posted too
    std::string last_error_;
    std::atomic<bool> cancel_{false};  // set by the window to stop the run
};

}  // namespace zephrakon::setup
