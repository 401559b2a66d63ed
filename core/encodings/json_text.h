#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// Parsing of hand-edited JSON texts that tells the user where the text went wrong.
namespace zephrakon::core {

// Parses strict JSON (a leading UTF-8 byte-order mark is skipped, comments are refused, a repeated
// key keeps its last value). On failure, no value and `error_byte` is the count of bytes read when
// the fault was found, from 1; a number too large for a double counts as such a fault. Never throws.
[[nodiscard]] std::optional<nlohmann::json> parse_json_text(std::string_view text, std::size_t& error_byte);

}  // namespace zephrakon::core
