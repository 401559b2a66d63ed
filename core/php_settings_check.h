#pragma once

#include <optional>
#include <string>
#include <string_view>

// The checks of PHP extension names and php.ini names and values, shared by every place that accepts
// PHP settings from a user: zephrakon.json, config.json's per-series settings, the php requests and
// commands. Pure functions; safe on any thread.
namespace zephrakon::core {

// 1 to 32 bytes, each a-z, 0-9 or '_'.
[[nodiscard]] bool is_extension_name(std::string_view name);

// No value when the name may be set as a php.ini value of a series or a project; otherwise why not:
// not a setting name (nor a word PHP reads as a value: on, off, yes, no, true, false, null, none),
// an extension line, or a setting that Zephrakon writes itself.
[[nodiscard]] std::optional<std::string> check_php_ini_name(std::string_view name);

// No value when the value may be written into one php.ini line (the empty value may); otherwise why
// not: too long, control characters, '$', quoting that php.ini would read differently, or, outside
// double quotes, operators or value words that PHP can't parse (PHP would then drop every later line).
[[nodiscard]] std::optional<std::string> check_php_ini_value(std::string_view value);

}  // namespace zephrakon::core
