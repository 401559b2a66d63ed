#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/result/result.h"

// What the file system says about a folder: its final path, its identity, and whether it lies on
// a network share. A failure comes back as a refusal naming the call and its reason ("stat: No such file
// or directory"), the errno kept as its cause.
namespace zephrakon::platform {

// The path with every link resolved and "." and ".." removed (realpath); the path must exist.
[[nodiscard]] base::Result<std::filesystem::path> final_path(const std::filesystem::path& path);

// True when both paths can be looked up (following links) and name the same file: the same
// device and inode. False when either lookup fails.
[[nodiscard]] bool same_file(const std::filesystem::path& first, const std::filesystem::path& second);

// What tells one version of a file from the next without reading it: which file it is, its size
// and when its data or its inode last changed (to the nanosecond). An atomic replace gives a new
// inode; a write in place a new change time.
struct FileVersion {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    bool operator==(const FileVersion&) const = default;
};

// The version of the file at `path` (following links); none when it can't be looked up.
[[nodiscard]] std::optional<FileVersion> file_version(const std::filesystem::path& path);

// The wall clock in nanoseconds since the epoch, the clock of FileVersion's times.
[[nodiscard]] std::int64_t file_clock_now_ns();

// Whether a version was modified more than a second before `before_ns` (file_clock_now_ns), or is
// none: only then does a later change surely show as another version, as the file system's clock
// steps are coarser than a nanosecond and a second write within one step may leave the same one.
[[nodiscard]] bool settled_before(const std::optional<FileVersion>& version, std::int64_t before_ns);

// The type /proc/self/mountinfo gives the mount that holds the path ("ext4", "proc", "fuse.sshfs");
// empty when the mount isn't listed. Refused when the path can't be looked up.
[[nodiscard]] base::Result<std::string> file_system_type(const std::filesystem::path& path);

// Whether the file system that holds the path is a network share: NFS, SMB/CIFS, AFS, Ceph, 9P
// or sshfs (FUSE). Refused when the path can't be looked up.
[[nodiscard]] base::Result<bool> is_on_network_share(const std::filesystem::path& path);

}  // namespace zephrakon::platform
