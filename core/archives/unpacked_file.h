#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/fs/file_descriptor.h"

// One file being written by an unpack: created new with mode 0600 (never through a link, never
// over anything already there), written in order, then given its mode. Setuid, setgid and sticky
// bits are never taken from an archive.
namespace zephrakon::core {

// The mode of a file whose archive says only whether it is executable: 0755 or 0644.
[[nodiscard]] unsigned unpack_mode(bool executable);

class UnpackedFile {
public:
    enum class OpenFailure { exists, cannot_open };

    // `mode` holds the permission bits the file gets once written; any others are dropped.
    [[nodiscard]] static std::optional<UnpackedFile> create(const std::filesystem::path& target, unsigned mode,
                                                            OpenFailure& failure);

    // False when the write failed; later writes then fail too.
    [[nodiscard]] bool write(std::span<const std::uint8_t> bytes);
    // Closes the file and sets its mode; false when that or any earlier write failed.
    [[nodiscard]] bool close();

private:
    UnpackedFile(platform::FileDescriptor file, std::filesystem::path target, unsigned mode);

    platform::FileDescriptor file_;  // open for writing until close()
    std::filesystem::path target_;   // where the file lies, for the mode
    unsigned mode_ = 0644;           // the permission bits it gets at close
    bool failed_ = false;            // a write failed
};

}  // namespace zephrakon::core
