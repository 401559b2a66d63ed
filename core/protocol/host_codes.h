#pragma once

#include <string_view>

// Refusal codes that the service host itself gives, whatever the method.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kBadRequestCode = "bad_request";
inline constexpr std::string_view kUnsupportedVersionCode = "unsupported_version";
inline constexpr std::string_view kUnknownMethodCode = "unknown_method";
// A parameter is missing or malformed; every request family refuses with it.
inline constexpr std::string_view kBadParamsCode = "bad_params";
inline constexpr std::string_view kBusyCode = "busy";
inline constexpr std::string_view kNoDataFolderCode = "no_data_folder";
inline constexpr std::string_view kStoppingCode = "stopping";

}  // namespace zephrakon::core::protocol
