#pragma once

#include <string_view>

// The requests php.get, php.set, php.custom_ini and php.final_ini and projects.php: parameters,
// the view of a PHP series, and refusal codes.
namespace zephrakon::core::protocol::php_keys {

inline constexpr std::string_view kSeries = "series";
inline constexpr std::string_view kExtensions = "extensions";
inline constexpr std::string_view kIni = "ini";
inline constexpr std::string_view kName = "name";
inline constexpr std::string_view kPath = "path";

inline constexpr std::string_view kVersion = "version";
inline constexpr std::string_view kExtensionsFixed = "extensions_fixed";
inline constexpr std::string_view kChanged = "changed";
inline constexpr std::string_view kCustomIni = "custom_ini";
inline constexpr std::string_view kCustomIniExists = "custom_ini_exists";
inline constexpr std::string_view kUsedBy = "used_by";
inline constexpr std::string_view kProblems = "problems";
inline constexpr std::string_view kKnownIni = "known_ini";

// Members of one entry of `extensions`.
inline constexpr std::string_view kOn = "on";
inline constexpr std::string_view kBase = "base";
inline constexpr std::string_view kMissing = "missing";

inline constexpr std::string_view kNotInstalledCode = "not_installed";

}  // namespace zephrakon::core::protocol::php_keys
