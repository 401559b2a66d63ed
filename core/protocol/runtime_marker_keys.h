/*
 * Names the marker file and the JSON members in it as NUL-terminated C strings.
 */
#pragma once

// Keys of an install's marker file, .zephrakon-runtime.json.
namespace zephrakon::core::protocol {

inline constexpr const char* RuntimeMarkerFile = ".zephrakon-runtime.json";
// A const char* compared with == compares addresses, not text; turn one side into a std::string or
// string_view before comparing it with a member name.
inline constexpr const char* MarkerInstalledKey = "installed";
inline constexpr const char* MarkerLicenseKey = "license";
inline constexpr const char* MarkerNameKey = "name";
inline constexpr const char* MarkerPlatformKey = "platform";
inline constexpr const char* MarkerSchemaKey = "schema";
inline constexpr const char* MarkerSha256Key = "sha256";
inline constexpr const char* MarkerSizeKey = "size";
inline constexpr const char* MarkerVariantKey = "variant";
inline constexpr const char* MarkerVersionKey = "version";

}  // namespace zephrakon::core::protocol
