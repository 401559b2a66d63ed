#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/result/result.h"
#include "platform/archive/zip_library.h"

// A zip archive opened for reading, through libzip. It only reads the container: every rule about
// what may be unpacked, where and with which messages belongs to the caller. Move-only; one thread.
namespace zephrakon::platform {

// One entry of the central directory.
struct ZipEntryInfo {
    std::string name;                       // as stored (raw bytes), up to its first zero byte and at most 511 bytes
    std::uint64_t size = 0;                 // declared uncompressed size
    bool is_folder = false;                 // the name ends in '/'
    bool encrypted_or_unsupported = false;  // encrypted, or a compression method libzip can't inflate
    bool made_on_unix = false;              // the high byte of "version made by" is 3
    std::uint32_t external_attributes = 0;  // the Unix mode sits in the upper 16 bits when made on Unix
};

enum class ZipExtractOutcome { done, sink_refused };

class ZipFile {
public:
    // Opens `archive` as a regular file, never waiting in open. The refusal's cause says why it
    // failed: the failed call's errno when the file couldn't be read ("<call>: <reason>"),
    // std::errc::not_supported when it isn't a regular file (a FIFO, a device, a folder), none when
    // the library refused it (the library's text).
    [[nodiscard]] static base::Result<ZipFile> open(const std::filesystem::path& archive);

    // Entries in the central directory, folders included.
    [[nodiscard]] std::uint64_t entry_count() const;

    // The entry at `index`; refused with the library's text.
    [[nodiscard]] base::Result<ZipEntryInfo> entry_info(std::uint64_t index) const;

    // Inflates the entry and hands its bytes to `sink` in order; the CRC is checked at the end.
    // A false answer from the sink stops at once (sink_refused). Refused with the library's text
    // when the library can't give the bytes.
    [[nodiscard]] base::Result<ZipExtractOutcome> extract(
        std::uint64_t index, const std::function<bool(std::span<const std::uint8_t>)>& sink) const;

private:
    explicit ZipFile(zip* archive)
        : archive_(archive)
    {
    }

    ZipHandle archive_;  // the library's reader
};

}  // namespace zephrakon::platform
