#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Ed25519 signature checks (RFC 8032, with its SHA-512) through libsodium.
namespace zephrakon::platform {

// True only when `signature` is a valid signature of exactly `message` by `public_key`.
[[nodiscard]] bool ed25519_verify(std::span<const std::uint8_t, 64> signature,
                                  std::span<const std::uint8_t, 32> public_key, std::string_view message);

}  // namespace zephrakon::platform
