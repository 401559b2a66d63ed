#pragma once

#include <string_view>

// The refusal codes of the certs.* requests.
namespace zephrakon::core::protocol::codes {

inline constexpr std::string_view CaDamaged = "ca_damaged";
inline constexpr std::string_view CaFailed = "ca_failed";
inline constexpr std::string_view RemoveFailed = "remove_failed";

}  // namespace zephrakon::core::protocol::codes
