#pragma once

#include <string_view>

// Refusal codes that the service host itself gives, whatever the method.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view BadRequest = "bad_request";
inline constexpr std::string_view UnsupportedVersion = "unsupported_version";
inline constexpr std::string_view UnknownMethod = "unknown_method";
// A parameter is missing or malformed; every request family refuses with it.
inline constexpr std::string_view BadParams = "bad_params";
inline constexpr std::string_view Busy = "busy";
inline constexpr std::string_view NoDataFolder = "no_data_folder";
inline constexpr std::string_view Stopping = "stopping";
// A handler failed in a way it didn't foresee (an exception); the service goes on.
inline constexpr std::string_view Internal = "internal";

}  // namespace zephrakon::core::protocol::codes
