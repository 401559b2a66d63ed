#pragma once

#include <cstdint>

// The whole percentage a transfer's progress shows.
namespace zephrakon::core {

// `done` of `total` as a whole percent, rounded down and at most 100; 0 when `total` is 0. Exact
// for every pair of 64-bit counts (no product that can wrap). Pure.
[[nodiscard]] std::uint64_t progress_percent(std::uint64_t done, std::uint64_t total);

}  // namespace zephrakon::core
