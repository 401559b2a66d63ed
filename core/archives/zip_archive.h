#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/archives/zip_limits.h"

// Reading .zip archives: a whole archive into a new folder under strict checks (runtime installs,
// backup restores), or one member into memory or to a consumer (a backup's manifest and dump).
// Every check on names, links, sizes, duplicates and free space runs before anything is written, so
// a refused archive costs no disk writes. All calls run on the caller's thread and never throw on a
// bad archive.
namespace zephrakon::core {

// Unpacks every entry into `dest`, which must not exist. Files and folders written before a failure
// stay; the caller removes `dest`. "the archive has no files" when nothing was written.
[[nodiscard]] ZipResult unpack_zip(const std::filesystem::path& archive, const std::filesystem::path& dest,
                                   const ZipLimits& limits, const ZipOptions& options);

// The whole member named exactly `name`, when its declared size is at most `max_bytes`; no member
// (not a failure) when the archive has no such member.
[[nodiscard]] base::Result<std::optional<std::string>> read_zip_member(const std::filesystem::path& archive,
                                                                       std::string_view name, std::uint64_t max_bytes);

// The declared size of a plain-file member; no size (not a failure) when there is none.
[[nodiscard]] base::Result<std::optional<std::uint64_t>> zip_member_size(const std::filesystem::path& archive,
                                                                         std::string_view name);

// Hands the member's bytes to `sink` in order as they are inflated; `size`, when given, receives
// the declared size before the first chunk. A sink that refuses stops the stream, and its refusal
// is the answer ("stopped" when it gives no message); "the archive has no <name>" when there is no
// such member.
[[nodiscard]] base::Result<void> unpack_zip_member(const std::filesystem::path& archive, std::string_view name,
                                                   const std::function<base::Result<void>(std::string_view)>& sink,
                                                   std::uint64_t* size = nullptr);

}  // namespace zephrakon::core
