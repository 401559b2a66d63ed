#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Paths inside configuration files: the web servers', php.ini and my.ini.
namespace zephrakon::core {

// The text in double quotes, each of its characters that `escaped` holds preceded by '\'. Pure.
[[nodiscard]] std::string backslash_quoted(std::string_view text, std::string_view escaped);

// The path's UTF-8 text in double quotes, '"' and '\' escaped with '\' as nginx (and Apache) read
// a quoted word: a Linux file name may hold both. No value when the text is empty, is not UTF-8 or
// holds a control character, DEL or '$', which nginx would read as a variable. Pure.
[[nodiscard]] std::optional<std::string> quote_conf_string(const std::filesystem::path& path);

}  // namespace zephrakon::core
