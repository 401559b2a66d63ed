#pragma once

#include <filesystem>
#include <optional>

#include "platform/fs/file_descriptor.h"
#include "platform/system_error.h"

// Opening files that become a child's standard streams. Close-on-exec; EINTR retried.
namespace zephrakon::platform {

// Opens `path` for appending, creating it (mode 0600) when missing.
[[nodiscard]] std::optional<FileDescriptor> open_for_append(const std::filesystem::path& path, SystemError& error);

// Opens an existing file for reading.
[[nodiscard]] std::optional<FileDescriptor> open_for_reading(const std::filesystem::path& path, SystemError& error);

}  // namespace zephrakon::platform
