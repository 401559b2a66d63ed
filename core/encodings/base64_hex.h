#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Byte values as text: standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks) and hex.
// The decoders are strict: each byte string has exactly one accepted spelling (hex digits may be of
// either case), and anything else gives no value.
namespace zephrakon::core {

// Four characters for every started group of three bytes.
[[nodiscard]] std::string base64_encode(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string base64_encode(std::string_view bytes);

// No value for a length that isn't a multiple of 4, a character outside the alphabet, '=' anywhere
// but at the end of the last group, or padding whose unused bits aren't zero. The empty text gives
// no bytes. What a failed decode already produced is wiped before it is released.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text);

// Two lower-case digits per byte, high half first.
[[nodiscard]] std::string hex_encode(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::string hex_encode(std::string_view bytes);

// The value of one hex digit (0-9, a-f or A-F), or -1 for any other character.
[[nodiscard]] int hex_value(char c);

// No value for an odd length or any character other than 0-9, a-f and A-F.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> hex_decode(std::string_view text);

}  // namespace zephrakon::core
