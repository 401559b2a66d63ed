#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A small DER writer for the few ASN.1 types that certificates and key files need. Every encoder
// returns a new vector holding one complete tag-length-value; nothing is shared or parsed.
namespace zephrakon::core {

using DerBytes = std::vector<std::uint8_t>;

// The tag, the definite length (short form below 128, else 0x80|k and k big-endian bytes), the content.
[[nodiscard]] DerBytes der_tlv(std::uint8_t tag, std::span<const std::uint8_t> content);

// SEQUENCE (0x30) of the parts in order.
[[nodiscard]] DerBytes der_sequence(std::span<const DerBytes> parts);
[[nodiscard]] DerBytes der_sequence(std::initializer_list<DerBytes> parts);

// The parts one after the other without a header (the inside of an implicitly tagged SEQUENCE OF).
[[nodiscard]] DerBytes der_concat(std::span<const DerBytes> parts);

// INTEGER of big-endian unsigned bytes: leading zeros dropped, a single 0x00 when nothing is left,
// a 0x00 in front of a set top bit.
[[nodiscard]] DerBytes der_integer(std::span<const std::uint8_t> big_endian);
[[nodiscard]] DerBytes der_integer(std::uint32_t value);

// BIT STRING: one byte with the number of unused bits (0 to 7), then the bytes.
[[nodiscard]] DerBytes der_bit_string(std::span<const std::uint8_t> bytes, std::uint8_t unused_bits);
[[nodiscard]] DerBytes der_boolean(bool value);
[[nodiscard]] DerBytes der_octet_string(std::span<const std::uint8_t> bytes);
[[nodiscard]] DerBytes der_utf8_string(std::string_view text);

// OBJECT IDENTIFIER from dotted text. Throws std::invalid_argument with "malformed OID" or "OID arc
// too large" (past 2^40); callers pass fixed identifiers, so that is a programming error.
[[nodiscard]] DerBytes der_oid(std::string_view dotted);

// UTCTime for the years 1950 to 2049, GeneralizedTime otherwise; whole seconds, always "Z".
[[nodiscard]] DerBytes der_time(std::int64_t seconds_since_1970);

// Context-specific tags: [n] constructed around an encoded value, [n] primitive around content.
[[nodiscard]] DerBytes der_explicit(unsigned number, std::span<const std::uint8_t> encoded);
[[nodiscard]] DerBytes der_implicit(unsigned number, std::span<const std::uint8_t> content);

// Bytes of a text, for the implicit GeneralName forms.
[[nodiscard]] std::span<const std::uint8_t> text_bytes(std::string_view text);

}  // namespace zephrakon::core
