#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {

// One window program per user and instance: an exclusive flock on
// "zephrakon-window-<instance>.lock" in a folder of the user's own ($XDG_RUNTIME_DIR, or the
// data folder). The lock goes with the object or the process. Move-only.
class InstanceLock {
public:
    // The lock, or none when another process holds it (hand over to that one). `instance` is
    // letters, digits and '-' only; refused for another name or when the lock file can't be made.
    [[nodiscard]] static base::Result<std::optional<InstanceLock>> acquire(const std::filesystem::path& folder,
                                                                           std::string_view instance);
    InstanceLock(InstanceLock&&) = default;
    InstanceLock& operator=(InstanceLock&&) = default;

private:
    explicit InstanceLock(FileDescriptor file)
        : file_(std::move(file))
    {
    }
    FileDescriptor file_;  // holds the flock
};

// $XDG_RUNTIME_DIR when it is set, absolute and a folder.
[[nodiscard]] std::optional<std::filesystem::path> runtime_folder();

// True for an instance name the lock and the hand-over socket accept.
[[nodiscard]] bool valid_instance_name(std::string_view instance);

}  // namespace zephrakon::platform
