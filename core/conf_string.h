#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Paths inside the web servers' configuration files.
namespace zephrakon::core {

// The path's UTF-8 text with '\' turned into '/', in double quotes; no value when the text is
// empty or holds a control character, DEL, '"' or '$', which nginx would read differently (or
// not at all). Pure.
[[nodiscard]] std::optional<std::string> quote_conf_string(const std::filesystem::path& path);

}  // namespace zephrakon::core
