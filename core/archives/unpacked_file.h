#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "platform/fs/file_descriptor.h"

// One file being written by an unpack: created new (never through a link, never over anything
// already there), written in order, then given mode 0755 when the archive marked it executable and
// 0644 otherwise. Setuid, setgid and sticky bits are never taken from an archive.
namespace zephrakon::core {

class UnpackedFile {
public:
    enum class OpenFailure { exists, cannot_open };

    [[nodiscard]] static std::optional<UnpackedFile> create(const std::filesystem::path& target, bool executable,
                                                            OpenFailure& failure);

    // False when the write failed; later writes then fail too.
    [[nodiscard]] bool write(std::span<const std::uint8_t> bytes);
    // Closes the file and sets its mode; false when that or any earlier write failed.
    [[nodiscard]] bool close();

private:
    UnpackedFile(platform::FileDescriptor file, std::filesystem::path target, bool executable);

    platform::FileDescriptor file_;  // open for writing until close()
    std::filesystem::path target_;   // where the file lies, for the mode
    bool executable_ = false;        // whether it gets 0755
    bool failed_ = false;            // a write failed
};

}  // namespace zephrakon::core
