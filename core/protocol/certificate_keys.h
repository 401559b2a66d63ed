#pragma once

#include <string_view>

// The keys of the certificate authority's ca.json and of each host certificate's .json.
namespace zephrakon::core::protocol {

inline constexpr std::string_view CaKey = "ca";
inline constexpr std::string_view CommonNameKey = "common_name";
inline constexpr std::string_view DerKey = "der";
inline constexpr std::string_view FingerprintKey = "fingerprint";
inline constexpr std::string_view KeyIdKey = "key_id";
inline constexpr std::string_view NameKey = "name";
inline constexpr std::string_view NotAfterKey = "not_after";
inline constexpr std::string_view SchemaKey = "schema";

}  // namespace zephrakon::core::protocol
