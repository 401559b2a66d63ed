#pragma once

#include <cstdint>

#include "core/net/held_ports.h"

// The range of the internal ports of every MariaDB server of the service (33100-33199), held in one
// core::HeldPorts shared by the service and its servers.
namespace zephrakon::service {

inline constexpr std::uint16_t FirstInternalPort = 33100;
inline constexpr std::uint32_t InternalPortCount = 100;
inline constexpr core::PortRange InternalPorts{FirstInternalPort, InternalPortCount};

// A random place in the range to begin a search at, after a clash with another program's start, so
// that two services walking the range at once part ways.
[[nodiscard]] std::uint32_t scattered_start();

}  // namespace zephrakon::service
