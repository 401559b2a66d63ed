#pragma once

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/fs/file_descriptor.h"

// Opening files that become a child's standard streams. Close-on-exec; EINTR retried.
namespace zephrakon::platform {

// Opens `path` for appending, creating it (mode 0600) when missing.
[[nodiscard]] std::optional<FileDescriptor> open_for_append(const std::filesystem::path& path, std::error_code& error);

// Opens an existing file for reading.
[[nodiscard]] std::optional<FileDescriptor> open_for_reading(const std::filesystem::path& path, std::error_code& error);

}  // namespace zephrakon::platform
