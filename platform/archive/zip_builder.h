#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "base/result/result.h"
#include "platform/archive/zip_library.h"

struct zip_source;

// A zip archive being written, through libzip. Members are recorded as they are added and written
// out by close(), which replaces the target only when the whole archive was written. Move-only.
namespace zephrakon::platform {

enum class ZipCompression { store, deflate };

// Hears a member's bytes as the library reads them to write it: `start` before the first (again
// should the library read the member anew), `bytes` with each piece in order, `end` once every byte
// was read. Any of them may be empty. Called on the thread that closes the builder.
struct ZipReadWatch {
    std::function<void()> start;
    std::function<void(std::span<const std::uint8_t>)> bytes;
    std::function<void()> end;
};

class ZipBuilder {
public:
    // Prepares `path` for a new archive (an existing file is replaced at close); refused with the
    // library's text when the path can't be written. Each member's adding is refused with the
    // library's text too.
    [[nodiscard]] static base::Result<ZipBuilder> create(const std::filesystem::path& path);

    // Adds the first `size` bytes of `source` (fewer when it has shrunk), read when the archive is
    // closed, never waiting in open (a FIFO is a read error); `watch` hears them as they are read.
    // `unix_mode` is the member's permission bits (read, write and execute of owner, group and
    // others).
    [[nodiscard]] base::Result<void> add_file(const std::string& name, const std::filesystem::path& source,
                                              std::uint64_t size, ZipCompression compression, unsigned unix_mode,
                                              ZipReadWatch watch);
    // Adds the bytes that `make` answers, deflated at level 5 with mode 0644. `make` is called
    // once, when the library first asks about the member while the archive is closed: after every
    // member added before it has been read.
    [[nodiscard]] base::Result<void> add_made_later(const std::string& name, std::function<std::string()> make);
    // Adds a copy of `bytes`, deflated at level 5.
    [[nodiscard]] base::Result<void> add_bytes(const std::string& name, std::span<const std::uint8_t> bytes);
    // Writes the central directory and every member. `progress`, when set, hears the share done
    // (0 to 1) as the members are written and answers false to stop: the close then fails and
    // leaves no file behind. On failure (the library's text) the builder stays open.
    [[nodiscard]] base::Result<void> close(const std::function<bool(double)>& progress = {});

private:
    explicit ZipBuilder(zip* archive)
        : archive_(archive)
    {
    }
    [[nodiscard]] base::Result<void> add_source(const std::string& name, zip_source* data, ZipCompression compression,
                                                unsigned unix_mode);

    ZipHandle archive_;  // the library's writer; discarded unless close() succeeded
};

// Creates the file at `path`, or empties the one there, with mode 0600 (also when it had a wider
// one). An archive written over it keeps that mode: what it holds may be secret. False when the
// file can't be opened for writing.
[[nodiscard]] bool create_private_file(const std::filesystem::path& path);

// Whether a regular file can be opened for reading now; never waits in open (a FIFO is refused).
[[nodiscard]] bool can_open_for_reading(const std::filesystem::path& path);

// The permission bits of a file as an archive should record them, so that an unpack can give
// them back: read, write and execute of owner, group and others (0644 when they can't be read).
[[nodiscard]] unsigned archive_mode_of(const std::filesystem::path& path);

}  // namespace zephrakon::platform
