#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "platform/archive/zip_file.h"
#include "platform/fs/file_descriptor.h"
#include "platform/installer/package_manifest.h"

// A package's zip read against its manifest. The package is opened once and copied, hashed on the
// way, into a folder of the user's own; everything after that reads the private copy, so a package
// changed or swapped at its original path after the check can't reach the install.
namespace zephrakon::platform {

// Reads `file` from where it stands to its end, handing each piece to `piece`, which answers false
// to stop: true when the end was reached, false when `piece` stopped it. Refused with "read:
// <reason>" on a read failure.
[[nodiscard]] base::Result<bool> read_pieces(const FileDescriptor& file,
                                             const std::function<bool(std::span<const std::uint8_t>)>& piece);

struct PackageCopy {
    std::filesystem::path file;  // the private copy, 0600 in the user's staging folder
    std::uint64_t size = 0;
    std::string sha256;  // of the whole package, 64 lower-case hex digits
};

// Opens `package` once (a FIFO or device is refused, never waited on) and copies it to
// `folder`/package.zpk. Refused with a message naming the package or the copy.
[[nodiscard]] base::Result<PackageCopy> copy_package_privately(const std::filesystem::path& package,
                                                               const std::filesystem::path& folder);

struct PackageContents {
    ZipFile zip;
    PackageManifest manifest;
    std::vector<std::uint64_t> entry_of;  // the zip entry of each manifest file, in the manifest's order
};

// The zip and its manifest, checked against each other: every member is the manifest, a folder or a
// file the manifest names with the size it gives, and every file the manifest names is there once.
[[nodiscard]] base::Result<PackageContents> read_package_contents(const std::filesystem::path& copy);

// Unpacks manifest file `index` to `target` (which must not exist; made without following a link),
// hearing each piece's size through `on_bytes`, which answers false to stop. The bytes must have the
// manifest's size and SHA-256; then the file gets the manifest's mode.
[[nodiscard]] base::Result<void> unpack_package_file(const PackageContents& contents, std::size_t index,
                                                     const std::filesystem::path& target,
                                                     const std::function<bool(std::uint64_t)>& on_bytes);

}  // namespace zephrakon::platform
