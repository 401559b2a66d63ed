#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "base/result/result.h"
#include "core/archives/unpacked_file.h"
#include "core/archives/zip_limits.h"

// The steps and messages that the zip and tar.gz unpackers share.
namespace zephrakon::core {

[[nodiscard]] ZipResult unpack_failure(std::string message);

// Whether anything lies at `dest`, followed through links (a dangling link counts too); a lookup
// that fails for another reason than "not found" counts as nothing there.
[[nodiscard]] bool unpack_destination_exists(const std::filesystem::path& dest);

// ASCII letters A to Z in lower case; every other byte unchanged.
[[nodiscard]] std::string fold_ascii_letters(std::string text);

// Creates a folder entry's target with its parents: "can't create <target>: <system error>".
[[nodiscard]] base::Result<void> create_unpack_folder(const std::filesystem::path& target);

// Creates the file's parent folders and the file itself, which must not exist: "can't create
// <parent>: <system error>", "the archive names the same file twice: <target>" or "can't write
// <target>". The file gets `mode` once written (see UnpackedFile).
[[nodiscard]] base::Result<UnpackedFile> create_unpack_file(const std::filesystem::path& target, unsigned mode);

// ok when any file was written, else the error "the archive has no files".
void finish_unpack(ZipResult& result);

}  // namespace zephrakon::core
