#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zephrakon::platform {

// The bytes this user may still write on the file system that holds `path` (statvfs's blocks
// available to unprivileged users); none when it can't be read.
[[nodiscard]] std::optional<std::uint64_t> free_space(const std::filesystem::path& path);

}  // namespace zephrakon::platform
