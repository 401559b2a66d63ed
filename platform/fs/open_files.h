#pragma once

#include <filesystem>
#include <optional>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"

// Opening files that become a child's standard streams. Close-on-exec; EINTR retried; a failure is
// "open: <reason>", the errno kept as its cause.
namespace zephrakon::platform {

// Opens `path` for appending, creating it (mode 0600) when missing.
[[nodiscard]] base::Result<FileDescriptor> open_for_append(const std::filesystem::path& path);

// Opens an existing file for reading.
[[nodiscard]] base::Result<FileDescriptor> open_for_reading(const std::filesystem::path& path);

}  // namespace zephrakon::platform
