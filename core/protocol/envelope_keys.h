#pragma once

#include <cstdint>
#include <string_view>

// The members of every request and reply on the service channel.
namespace zephrakon::core::protocol {

// The one protocol version; requests and replies carry it as "v".
inline constexpr std::int64_t kProtocolVersion = 1;

inline constexpr std::string_view kVersionKey = "v";
inline constexpr std::string_view kIdKey = "id";
inline constexpr std::string_view kMethodKey = "method";
inline constexpr std::string_view kParamsKey = "params";
inline constexpr std::string_view kResultKey = "result";
inline constexpr std::string_view kErrorKey = "error";
inline constexpr std::string_view kCodeKey = "code";
inline constexpr std::string_view kMessageKey = "message";

}  // namespace zephrakon::core::protocol
