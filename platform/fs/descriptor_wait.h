#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace zephrakon::platform {

// Waits up to `timeout` until any of the descriptors is readable (a listening socket with a
// connection waiting, a child's exit descriptor once it ended, ...) and answers the positions of
// the readable ones, in order. Descriptors stay the caller's. No descriptors: sleeps the time-out.
[[nodiscard]] std::vector<std::size_t> wait_descriptors(const std::vector<int>& descriptors,
                                                        std::chrono::milliseconds timeout);

}  // namespace zephrakon::platform
