#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "platform/installer/install_places.h"
#include "platform/installer/installer_progress.h"
#include "window/shell/ui_language.h"

// The steps of the update run, on its installer thread: the update is checked with the service
// and the package copied and checked against what the service verified, before anything stops;
// then the old window must have closed, the service stops, the checked copy is installed and the
// new program starts. What the run needs of the world comes through UpdateWorld, so the order
// of the steps can be tested without a service.
namespace zephrakon::window {

struct UpdateWorld {
    // The service's updates.status result; none when the service can't be asked.
    std::function<std::optional<nlohmann::json>()> update_status;
    // Takes the instance's updating lock (held until the run ends); false when another run has it.
    std::function<bool()> take_updating_lock;
    // Lets it go before the run hands over to a program that may open Zephrakon itself.
    std::function<void()> release_updating_lock;
    // Whether a window of the instance still runs.
    std::function<bool()> window_running;
    // Waits between two looks at the window (100 ms in the program).
    std::function<void()> pause;
    std::function<base::Result<void>()> stop_service;
    std::function<base::Result<void>()> start_program;
    platform::InstallPlaces places;
};

// What the dialog shows, shared with the installer thread under its lock.
struct UpdateBox {
    std::mutex lock;
    int step = 0;           // 0 to 3
    int permille = 0;       // the progress bar, 0 to 1000
    bool finished = false;  // the run has ended
    bool failed = false;    // ...with `error`
    bool installer_started = false;
    std::string error;  // the reason after "The update didn't finish: "
    // What the service verified of the package, once the run checked its copy against it.
    std::string verified_sha256;
    std::uint64_t verified_size = 0;
    platform::InstallerProgress progress;
};

// Whether `package` is still of the size and SHA-256 the service verified, read through a private
// copy in `staging_root`.
[[nodiscard]] bool package_unchanged(const std::string& package, const std::filesystem::path& staging_root,
                                     const std::string& sha256, std::uint64_t size);

// Runs every step and records the outcome in `box`.
void install_update(const std::string& package, UiLanguage language, const UpdateWorld& world, UpdateBox& box);

}  // namespace zephrakon::window
