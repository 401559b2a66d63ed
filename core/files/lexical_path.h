#pragma once

#include <filesystem>

namespace zephrakon::core {

// The path with ".", ".." and repeated separators resolved without touching the disk, and without
// a trailing separator (except for the root itself), so that two spellings of one folder compare
// equal byte for byte.
[[nodiscard]] std::filesystem::path lexically_normal_path(const std::filesystem::path& path);

}  // namespace zephrakon::core
