#pragma once

#include <cstdint>

namespace zephrakon::core::protocol {

// The one protocol version; requests and replies carry it as "v" (keys::V).
inline constexpr std::int64_t WireProtocolVersion = 1;

}  // namespace zephrakon::core::protocol
