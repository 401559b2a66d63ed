#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "core/archives/zip_limits.h"
#include "tests/support/temp_folder.h"

// A temporary folder for one unpack: the archive's bytes in one file, an empty folder that holds
// the destination, and the check afterwards that nothing landed anywhere but inside it.
namespace zephrakon::fuzz {

// Small enough that a fuzzed size field can't fill the disk.
inline constexpr core::ZipLimits SandboxLimits{2000, 16 * 1024 * 1024};

class UnpackSandbox {
public:
    // Writes the archive; aborts when it can't.
    UnpackSandbox(const std::uint8_t* data, std::size_t size);

    [[nodiscard]] const std::filesystem::path& archive() const { return archive_; }
    // Not there yet: the unpackers make it.
    [[nodiscard]] const std::filesystem::path& destination() const { return destination_; }

    // Aborts when the sandbox holds anything but the archive and what lies inside the destination,
    // when the destination holds a link or a file with another name elsewhere, or when the result
    // contradicts what was written.
    void check(const core::ZipResult& result) const;

private:
    test::TempFolder temp_;
    std::filesystem::path archive_;
    std::filesystem::path destination_;
};

}  // namespace zephrakon::fuzz
