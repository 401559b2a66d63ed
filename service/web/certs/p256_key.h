#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result/result.h"

// The key primitives of the local certificate authority: P-256 key pairs, ECDSA signatures over
// our own SHA-256, the 96-byte stored form and the wiping of key material. Stateless; safe on any
// thread.
namespace zephrakon::service {

// A P-256 key pair in memory. Its private scalar is wiped when it goes, on every path.
struct P256Key {
    std::array<std::uint8_t, 32> d{};  // the private scalar, big-endian
    std::array<std::uint8_t, 32> x{};  // the public point's x, big-endian
    std::array<std::uint8_t, 32> y{};  // the public point's y, big-endian

    P256Key() = default;
    P256Key(const P256Key& other) = default;
    P256Key& operator=(const P256Key& other) = default;
    ~P256Key();

    // X then Y: the 64 bytes certificates carry.
    [[nodiscard]] std::array<std::uint8_t, 64> public_point() const;
};

// A new key pair; on failure the OpenSSL call's message ("EVP_PKEY_Q_keygen failed (0x...)").
[[nodiscard]] base::Result<P256Key> make_p256_key();

// The 64-byte signature (r then s) of the SHA-256 of `data`.
[[nodiscard]] base::Result<std::array<std::uint8_t, 64>> sign_p256(const P256Key& key,
                                                                   std::span<const std::uint8_t> data);

// d, then X, then Y. The caller wipes the result after use.
[[nodiscard]] std::vector<std::uint8_t> key_to_bytes(const P256Key& key);

// The key of exactly 96 bytes in that form; no value for any other length.
[[nodiscard]] std::optional<P256Key> key_from_bytes(std::span<const std::uint8_t> bytes);

// Overwrite with zeros in a way the compiler can't leave out.
void secure_wipe(std::array<std::uint8_t, 32>& scalar);
void secure_wipe_bytes(std::span<std::uint8_t> bytes);
void secure_wipe_bytes(std::string& text);

}  // namespace zephrakon::service
