#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace zephrakon::test {

// `count` different loopback ports that were free a moment ago (bound, then let go), taken from
// below the system's ephemeral range so no outgoing connection takes one meanwhile; 0 for one
// that couldn't be had.
[[nodiscard]] std::vector<std::uint16_t> free_ports(std::size_t count);

// The first of `count` consecutive such ports, all free a moment ago; 0 when no run was found.
// A service under test searches its pool and app ports from one, so that services run side by
// side by other tests don't meet on the same ports.
[[nodiscard]] std::uint16_t free_port_run(std::size_t count);

// Two such ports for a web front (http, https); {0, 0} when they couldn't be had.
[[nodiscard]] std::pair<std::uint16_t, std::uint16_t> free_port_pair();

}  // namespace zephrakon::test
