#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "base/result/result.h"

// ECDSA on the P-256 curve through OpenSSL's libcrypto. Keys cross this boundary as raw big-endian
// numbers only: the private scalar d (32 bytes) and the public point X then Y (64 bytes). Nothing is
// cached; every call is independent and safe on any thread. Failures name the failing OpenSSL call:
// "<call> failed (0x<8 upper-case hex digits of OpenSSL's error code>)".
namespace zephrakon::platform {

// Makes a new key pair, written straight into the caller's storage so that the private scalar is
// never copied. On failure nothing is left in `d`.
[[nodiscard]] base::Result<void> generate_p256_key(std::array<std::uint8_t, 32>& d,
                                                   std::array<std::uint8_t, 64>& public_point);

// Signs a 32-byte digest as it is (no further hashing); the signature is r then s, 32 bytes each.
[[nodiscard]] base::Result<std::array<std::uint8_t, 64>> sign_p256_digest(
    std::span<const std::uint8_t, 32> d, std::span<const std::uint8_t, 64> public_point,
    std::span<const std::uint8_t, 32> digest);

}  // namespace zephrakon::platform
