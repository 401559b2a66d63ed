#pragma once

#include <string_view>

// The refusal codes of the certs.* requests.
namespace zephrakon::core::protocol {

inline constexpr std::string_view kCaDamagedCode = "ca_damaged";
inline constexpr std::string_view kCaFailedCode = "ca_failed";
inline constexpr std::string_view kRemoveFailedCode = "remove_failed";

}  // namespace zephrakon::core::protocol
