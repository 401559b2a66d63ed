#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The one pair of conversions between UTF-8 text and file-system paths. Both are strict: ill-formed
// UTF-8 raises std::system_error with EILSEQ; nothing is replaced or dropped.
namespace zephrakon::core {

[[nodiscard]] std::filesystem::path utf8_to_path(std::string_view text);
[[nodiscard]] std::string path_to_utf8(const std::filesystem::path& path);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
[[nodiscard]] bool is_valid_utf8(std::string_view text);

// Decodes the well-formed character at `index` (ASCII included) and moves past it; false, with
// `index` unchanged, when the bytes there are not well-formed UTF-8. `index` must be inside `text`.
[[nodiscard]] bool decode_utf8_character(std::string_view text, std::size_t& index, char32_t& value);

}  // namespace zephrakon::core
