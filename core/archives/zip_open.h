#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "platform/archive/zip_file.h"

// The opening step and the link rule that every zip reading call shares.
namespace zephrakon::core {

// The archive open for reading, or "can't read <archive>", "can't read <archive>: it isn't a
// regular file" (a FIFO, a device or a folder, refused without waiting) or "the archive can't be
// opened: <library error>".
[[nodiscard]] base::Result<platform::ZipFile> open_zip_for_reading(const std::filesystem::path& archive);

// One entry's information, or "the archive's file list can't be read: <library error>".
[[nodiscard]] base::Result<platform::ZipEntryInfo> read_zip_entry(const platform::ZipFile& reader, std::uint64_t index);

// An entry made on Unix whose file type is a symbolic link.
[[nodiscard]] bool is_zip_symbolic_link(const platform::ZipEntryInfo& info);

// An entry made on Unix with any execute bit in its mode.
[[nodiscard]] bool is_zip_executable(const platform::ZipEntryInfo& info);

// The read, write and execute bits of an entry made on Unix; 0 when it wasn't.
[[nodiscard]] unsigned zip_unix_mode(const platform::ZipEntryInfo& info);

}  // namespace zephrakon::core
