#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zephrakon::test {

// `count` different loopback ports that were free a moment ago (the system chose them, then they
// were let go); 0 for one that couldn't be had.
[[nodiscard]] std::vector<std::uint16_t> free_ports(std::size_t count);

}  // namespace zephrakon::test
