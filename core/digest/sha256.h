#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The system's one SHA-256 (FIPS 180-4): certificate fingerprints and key identifiers, the digest
// that ECDSA signs, download and archive checks, configuration ids. It takes no key and holds no
// secret. Nothing is allocated; whole blocks are compressed straight from the caller's memory.
namespace zephrakon::core {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;
    static constexpr std::size_t BlockSize = 64;

    Sha256();

    // Adds bytes; pieces of any size give the same digest as one call over the whole.
    void update(std::span<const std::uint8_t> bytes);
    // Adds a text's bytes (UTF-8, no terminator).
    void update_text(std::string_view text);
    // The compression of one 64-byte block into the hash words.
    void transform(const std::uint8_t* block);
    // The digest. The state is spent afterwards: a further update or finish means nothing, so
    // callers make a new state.
    [[nodiscard]] Digest finish();

private:
    friend Digest sha256(std::span<const std::uint8_t> bytes);

    std::array<std::uint32_t, 8> hash_;           // H0..H7 of the running hash
    std::array<std::uint8_t, BlockSize> buffer_;  // the bytes of an incomplete block
    std::uint64_t fill_ = 0;                      // bytes of buffer_ in use, 0..63 between calls
    std::uint64_t total_ = 0;                     // message bytes added so far
};

// The digest of `bytes` in one call.
[[nodiscard]] Sha256::Digest sha256(std::span<const std::uint8_t> bytes);
// The digest of a text's bytes.
[[nodiscard]] Sha256::Digest sha256(std::string_view text);

}  // namespace zephrakon::core
