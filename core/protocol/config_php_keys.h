#pragma once

// Keys of the "php" member of config.json: per series, its extension switches and php.ini values.
namespace zephrakon::core::protocol {

inline constexpr const char* ConfigPhpKey = "php";
inline constexpr const char* ConfigPhpExtensionsKey = "extensions";
inline constexpr const char* ConfigPhpIniKey = "ini";

}  // namespace zephrakon::core::protocol
