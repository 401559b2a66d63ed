#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/archive/zip_builder.h"

struct zip;
struct zip_source;

// The libzip data sources of ZipBuilder that libzip has no kind of its own for: a file whose bytes
// someone watches as the library reads them, and bytes made only when the library first asks for
// them. Each source owns its state and frees it when libzip frees the source.
namespace zephrakon::platform {

// The first `size` bytes of `file` (fewer when it has shrunk), opened when the library reads the
// member; a FIFO or device is refused as a read error, never waited on. None with the library's
// error set on `archive`.
[[nodiscard]] zip_source* watched_file_source(zip* archive, const std::filesystem::path& file, std::uint64_t size,
                                              ZipReadWatch watch);

// The bytes `make` answers, called once, when the library first asks about the member.
[[nodiscard]] zip_source* made_later_source(zip* archive, std::function<std::string()> make);

}  // namespace zephrakon::platform
