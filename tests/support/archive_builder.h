#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Byte-level builders of zip and tar.gz archives for tests, so that hostile archives (lying sizes,
// bad checksums, links, odd headers) can be made without checked-in binaries.
namespace zephrakon::test {

// Raw deflate of `data` (no zlib or gzip wrapper).
[[nodiscard]] std::string deflate_raw(std::string_view data);
// The whole gzip file of `data`: header, deflate, trailer.
[[nodiscard]] std::string gzip(std::string_view data);

struct ZipMember {
    std::string name{};
    std::string data{};                            // the uncompressed bytes
    bool deflate = true;                           // stored when false
    std::optional<std::uint32_t> declared_size{};  // the size the headers claim, when it should lie
    std::optional<std::uint32_t> crc{};            // the CRC the headers claim, when it should lie
    std::uint16_t made_by = 0x031E;                // Unix, version 3.0
    std::uint32_t external = 0100644u << 16;       // Unix mode in the upper 16 bits
    std::uint16_t flags = 0x0800;                  // UTF-8 names
    std::optional<std::uint16_t> method{};         // a compression method to claim instead of the real one
};

[[nodiscard]] std::string build_zip(const std::vector<ZipMember>& members);

struct TarMember {
    std::string name{};  // the 100-byte name field
    char type = '0';
    std::string data{};
    unsigned mode = 0644;
    std::string prefix{};                     // the ustar prefix field
    std::optional<std::string> size_field{};  // raw 12 bytes for the size field, when it should be odd
    bool signed_checksum = false;             // compute the checksum with signed bytes
    bool ustar = true;                        // write the ustar magic
    std::string owner_name{};                 // the 32-byte uname field
};

// One header block and the data padded to 512 bytes.
[[nodiscard]] std::string tar_member(const TarMember& member);
// Members, then two zero blocks.
[[nodiscard]] std::string build_tar(const std::vector<TarMember>& members);
// A pax extended header member carrying `records` ("key=value" pairs, lengths added).
[[nodiscard]] TarMember pax_header(const std::vector<std::pair<std::string, std::string>>& records);

}  // namespace zephrakon::test
