#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// PEM armour (RFC 7468) as this system writes it: the begin line, base64 in lines of 64 characters
// with a shorter last line, the end line; every line ends with a single line feed.
namespace zephrakon::core {

[[nodiscard]] std::string pem_encode(std::string_view label, std::span<const std::uint8_t> der);

// The DER inside `text` when it is exactly one block with `label` in the form pem_encode writes
// (so pem_encode gives the same text back); anything else, carriage returns and text around the
// block included, gives no value.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> pem_decode(std::string_view label, std::string_view text);

// Every block of `label` in `text`, in order, each in the form pem_decode accepts, one after the
// other with nothing between them (a host's chain file). No value when anything else is there or
// nothing is.
[[nodiscard]] std::optional<std::vector<std::vector<std::uint8_t>>> pem_decode_all(std::string_view label,
                                                                                   std::string_view text);

}  // namespace zephrakon::core
