#pragma once

#include <chrono>

#include "platform/fs/file_descriptor.h"

// The one wait on a pidfd, which every process wait of the platform layer rests on.
namespace zephrakon::platform {

// Waits until the pidfd turns readable (its process has ended, reaped or not) or `deadline` has
// passed; a deadline already past looks once without waiting, time_point::max() waits without
// limit. EINTR is retried. False on time-out or a failed poll.
[[nodiscard]] bool wait_for_pidfd(const FileDescriptor& pidfd, std::chrono::steady_clock::time_point deadline);

}  // namespace zephrakon::platform
