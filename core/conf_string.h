#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Paths inside the web servers' configuration files.
namespace zephrakon::core {

// The path's UTF-8 text in double quotes; no value when the text is empty, is not UTF-8 or holds
// a control character, DEL, '"', '$' or '\', which nginx would read differently (the last as an
// escape) or not at all. A Linux file name may hold '\', so it is refused, never turned into '/'.
// Pure.
[[nodiscard]] std::optional<std::string> quote_conf_string(const std::filesystem::path& path);

}  // namespace zephrakon::core
