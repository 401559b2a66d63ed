#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/digest/sha256.h"
#include "platform/archive/raw_inflater.h"

// Streams one .tar.gz file: its gzip header, one deflate member with its trailer, and the tar
// entries inside (ustar headers, pax extended headers, GNU long names). Used twice per unpack: a
// checking pass and a writing pass over the same file, rewound in between.
namespace zephrakon::core {

// One tar entry as a pass receives it.
struct TarEntry {
    std::string name;         // pax "path", else the GNU long name, else the header's prefix and name
    bool is_folder = false;   // typeflag '5', or NUL with a name that ends in '/'
    std::uint64_t size = 0;   // pax "size", else the header's size field
    bool executable = false;  // the header's mode has an execute bit
};

class TarGzReader {
public:
    explicit TarGzReader(std::uint64_t max_bytes);

    [[nodiscard]] bool open(const std::filesystem::path& archive);
    // Back to the file's start with a fresh inflater, CRC, count and hash; `hash` turns on the
    // SHA-256 of every raw byte read from here on.
    void rewind(bool hash);

    [[nodiscard]] base::Result<void> read_gzip_header();
    // Reads headers until the end marker, handing each entry to `callback`, which must consume
    // exactly the entry's size (read_inflated or skip_inflated) before it succeeds; its refusal
    // ends the reading with that refusal.
    [[nodiscard]] base::Result<void> read_entries(const std::function<base::Result<void>(const TarEntry&)>& callback);
    [[nodiscard]] base::Result<void> check_gzip_end();

    [[nodiscard]] base::Result<void> read_inflated(std::span<std::uint8_t> bytes);
    [[nodiscard]] base::Result<void> skip_inflated(std::uint64_t count);

    [[nodiscard]] std::uint32_t crc() const { return crc_; }
    [[nodiscard]] std::uint64_t inflated() const { return inflated_; }
    [[nodiscard]] Sha256::Digest digest() { return hash_.finish(); }

private:
    void refill();
    bool read_raw(std::uint8_t& byte, bool& at_end);
    base::Result<void> read_raw_exact(std::size_t count, const char* short_message,
                                      std::vector<std::uint8_t>* into = nullptr);
    // One inflate step into `output`: the bytes it produced.
    base::Result<std::size_t> inflate_some(std::span<std::uint8_t> output);
    struct Pending;
    base::Result<void> read_extended(char type, std::uint64_t size, Pending& pending);

    std::uint64_t limit_;                // inflated bytes allowed: max_bytes plus 256 MiB, saturated
    std::ifstream file_;                 // the archive, read from its start in each pass
    platform::RawInflater inflater_;     // the raw deflate state
    bool stream_ended_ = false;          // the deflate stream has ended
    std::vector<std::uint8_t> input_;    // raw bytes read ahead, 64 KiB
    std::size_t input_start_ = 0;        // first unconsumed byte of input_
    std::size_t input_end_ = 0;          // end of the bytes read into input_
    std::vector<std::uint8_t> scratch_;  // where skipped bytes go, 64 KiB
    std::uint32_t crc_ = 0;              // CRC-32 of the inflated bytes
    std::uint64_t inflated_ = 0;         // inflated bytes so far
    std::uint64_t extended_total_ = 0;   // extended header data so far
    bool hashing_ = false;               // raw bytes go into hash_
    Sha256 hash_;                        // of every raw byte read while hashing
};

// The form of an entry name in messages: at most 200 bytes, control bytes as '?', "..." when cut.
[[nodiscard]] std::string display_name(std::string_view name);

}  // namespace zephrakon::core
