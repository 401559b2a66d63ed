#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/instance_lock.h"

// The instance's updating lock: held by the update run from the moment it stops things until the
// new program starts, so that a window started meanwhile says so and leaves instead of starting
// the service under the installer.
namespace zephrakon::window {

// The lock, or none when another process holds it (or it can't be made).
[[nodiscard]] std::optional<platform::InstanceLock> take_updating_lock(const std::filesystem::path& folder,
                                                                       const std::string& instance);

// Whether another process holds the updating lock of the instance now.
[[nodiscard]] bool update_in_progress(const std::filesystem::path& folder, const std::string& instance);

}  // namespace zephrakon::window
