#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Bytes as text: standard Base64 (RFC 4648, '=' padding, no line breaks) and lower-case hex. The
// decoders are strict: each byte string has exactly one accepted spelling.
namespace zephrakon::core {

[[nodiscard]] std::string base64_encode(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string base64_encode(std::string_view bytes);

// No value unless the length is a multiple of 4, '=' stands only at the end of the last group and
// the bits the padding leaves over are zero. A failed decode wipes what it had decoded.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

[[nodiscard]] std::string hex_encode(std::span<const std::uint8_t> bytes);

// An even number of hex digits of either case; anything else gives no value.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> hex_decode(std::string_view text);

}  // namespace zephrakon::core
