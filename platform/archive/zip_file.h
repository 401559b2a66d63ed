#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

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

enum class ZipOpenFailure { cannot_read, not_a_file, refused };
enum class ZipExtractOutcome { done, sink_refused, library_failed };

class ZipFile {
public:
    // Opens `archive` as a regular file, never waiting in open (a FIFO or a device is refused as
    // not_a_file); on failure says whether the file couldn't be read, isn't a regular file, or the
    // library refused it (with the library's text in `library_error`).
    [[nodiscard]] static std::optional<ZipFile> open(const std::filesystem::path& archive, ZipOpenFailure& failure,
                                                     std::string& library_error);

    // Entries in the central directory, folders included.
    [[nodiscard]] std::uint64_t entry_count() const;

    [[nodiscard]] bool entry_info(std::uint64_t index, ZipEntryInfo& info, std::string& library_error) const;

    // Inflates the entry and hands its bytes to `sink` in order; the CRC is checked at the end.
    // A false answer from the sink stops at once.
    [[nodiscard]] ZipExtractOutcome extract(std::uint64_t index,
                                            const std::function<bool(std::span<const std::uint8_t>)>& sink,
                                            std::string& library_error) const;

private:
    explicit ZipFile(zip* archive)
        : archive_(archive)
    {
    }

    ZipHandle archive_;  // the library's reader
};

}  // namespace zephrakon::platform
