#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "core/archives/zip_limits.h"

namespace zephrakon::core {

// Unpacks a .tar.gz runtime archive into `dest`, which must not exist. A first pass checks every
// entry (names, kinds, limits, duplicates) without writing; a second pass reads the file again and
// writes, hashing it when `sha256` is given; when the two passes or the digest disagree the unpack
// fails with "the archive changed while it was unpacked". A single top folder holding everything is
// dropped. `cancelled` and `no_space` stay false. Whatever was written before a failure stays in
// `dest` for the caller to remove. Runs on the caller's thread.
[[nodiscard]] ZipResult extract_tar_gz(const std::filesystem::path& archive, const std::filesystem::path& dest,
                                       const ZipLimits& limits,
                                       const std::optional<std::array<std::uint8_t, 32>>& sha256);

}  // namespace zephrakon::core
