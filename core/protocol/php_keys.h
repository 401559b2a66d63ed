#pragma once

// Keys of the "php" member of config.json.
namespace zephrakon::core::protocol {

inline constexpr const char* PhpKey = "php";
inline constexpr const char* PhpExtensionsKey = "extensions";
inline constexpr const char* PhpIniKey = "ini";

}  // namespace zephrakon::core::protocol
