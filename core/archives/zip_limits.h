#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What an unpack may cost and how it went; shared by the zip and tar.gz readers and the runtime
// installer.
namespace zephrakon::core {

// Passed by the caller: runtime installs allow 200000 files and 8 GiB, backup restores 2000000
// files and 20 GiB.
struct ZipLimits {
    std::uint64_t max_files = 0;  // the most entries an archive may list, folder entries included
    std::uint64_t max_bytes = 0;  // the most bytes all files together may unpack to, by their declared sizes
};

struct ZipResult {
    bool ok = false;          // every file was written
    bool cancelled = false;   // the progress callback asked to stop
    bool no_space = false;    // the free-space check failed
    std::string error;        // the message when ok is false, else empty
    std::uint64_t files = 0;  // files written so far
    std::uint64_t bytes = 0;  // bytes written so far
};

// The caller's choices for unpack_zip.
struct ZipOptions {
    // When every entry lies in one common top folder, that folder is dropped from all names.
    bool strip_top_folder = false;
    // Name parts may hold non-ASCII characters (valid UTF-8); else printable ASCII only.
    bool allow_unicode_names = false;
    // Files get the read, write and execute bits the archive recorded for them (when it was made on
    // Unix and recorded any), as a backup records them, so that a 0600 file stays 0600; else 0755
    // when the archive marked them executable and 0644 otherwise.
    bool keep_modes = false;
    // Names of files (after the top folder was dropped) that are not unpacked; compared exactly.
    std::vector<std::string> skip;
    // Free bytes on the drive of the given folder; absent or an empty answer means no check.
    std::function<std::optional<std::uint64_t>(const std::filesystem::path&)> free_space;
    // Called after each written file with (files done, files in all); false cancels.
    std::function<bool(std::uint64_t, std::uint64_t)> progress;
};

}  // namespace zephrakon::core
