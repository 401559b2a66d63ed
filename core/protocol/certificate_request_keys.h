#pragma once

#include <string_view>

// The keys of the certs.* answers and the refusal codes of those requests.
namespace zephrakon::core::protocol {

inline constexpr std::string_view CaDescriptionKey = "ca";
inline constexpr std::string_view ExpiresSoonKey = "expires_soon";
inline constexpr std::string_view CaPathKey = "path";
inline constexpr std::string_view TrustedKey = "trusted";
inline constexpr std::string_view ViewerKey = "viewer";
inline constexpr std::string_view CaErrorKey = "error";

inline constexpr std::string_view kCaDamagedCode = "ca_damaged";
inline constexpr std::string_view kCaFailedCode = "ca_failed";
inline constexpr std::string_view kRemoveFailedCode = "remove_failed";

}  // namespace zephrakon::core::protocol
