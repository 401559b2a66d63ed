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

// Where a service under test searches the ports of its PHP pools, of its apps' fronts and of the
// apps' own servers from: one run of free ports split in three, each part as long as a search goes
// (core::LoopbackRangeSize), so that no search reaches into another's part. A port an app's own
// server is to take isn't bound until the app starts; a front searched from an overlapping place
// could take it first. All 0 when no run was found.
struct ServicePortBases {
    std::uint16_t pool = 0;
    std::uint16_t app = 0;
    std::uint16_t app_internal = 0;
};
[[nodiscard]] ServicePortBases service_port_bases();

// Two such ports for a web front (http, https); {0, 0} when they couldn't be had.
[[nodiscard]] std::pair<std::uint16_t, std::uint16_t> free_port_pair();

}  // namespace zephrakon::test
