#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"

// File primitives on which the core's atomic writes and bounded reads rest. Every descriptor is
// close-on-exec and EINTR is retried; a failure comes back as a refusal naming the call and its
// reason ("open: Permission denied"), the errno kept as its cause, for the caller to say what it was doing.
namespace zephrakon::platform {

// Creates a file that must not exist yet, never through a link, for writing with the given mode
// (narrowed by the umask).
[[nodiscard]] base::Result<FileDescriptor> create_new_file(const std::filesystem::path& path, unsigned mode);

// Writes every byte, retrying short writes.
[[nodiscard]] base::Result<void> write_all(const FileDescriptor& file, std::string_view data);

// Flushes the file's data and metadata to the disk.
[[nodiscard]] base::Result<void> sync_file(const FileDescriptor& file);

// Renames `from` over `to`, replacing a file there; both in one file system.
[[nodiscard]] base::Result<void> replace_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames `from` to `to` only when nothing is at `to` (EEXIST as the refusal's cause otherwise); never copies across
// file systems.
[[nodiscard]] base::Result<void> move_without_replace(const std::filesystem::path& from,
                                                      const std::filesystem::path& to);

// create_new_file, write_all and sync_file in one: a file that was made but couldn't be filled is
// removed again, so a failure leaves nothing at `path`.
[[nodiscard]] base::Result<void> write_new_file(const std::filesystem::path& path, unsigned mode,
                                                std::string_view data);

// As write_new_file, the new file taking the permission bits and the owner and group of the file at
// `model` (links followed) instead of a mode of its own, so that a file rewritten through it keeps
// who may read it; setuid, setgid and sticky bits are not taken. With nothing at `model`, as
// write_new_file with 0666. Refused with "stat", "fchown" (the owner or group can't be given, as
// another user's file's) or "fchmod: <reason>", and nothing left at `path`.
[[nodiscard]] base::Result<void> write_new_file_like(const std::filesystem::path& path,
                                                     const std::filesystem::path& model, std::string_view data);

// Flushes a folder's entries so that a rename inside it survives a crash. Best effort.
void sync_folder(const std::filesystem::path& folder);

enum class ReadOutcome { read, cannot_open, too_large, read_error };

// Reads the whole file when it is at most `limit` bytes. Other programs may read and write it meanwhile.
[[nodiscard]] std::optional<std::string> read_whole_file(const std::filesystem::path& path, std::size_t limit,
                                                         ReadOutcome* outcome = nullptr);

// The last bytes of a file that another program may be appending to.
struct FileEnd {
    std::string bytes;        // at most the limit asked for, ending where the file ended when it was opened
    bool from_start = false;  // the bytes begin at the file's first byte: nothing was left out before them
};

// Seeks to `limit` bytes before the file's end and reads from there, so the file's size never
// matters. No value when it can't be opened or read or isn't a regular file.
[[nodiscard]] std::optional<FileEnd> read_file_end(const std::filesystem::path& path, std::size_t limit);

}  // namespace zephrakon::platform
