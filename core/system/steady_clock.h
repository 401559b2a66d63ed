#pragma once

#include <chrono>
#include <cstdint>

// Steady-clock times as the nanosecond counts the pools and their supervisors compare.
namespace zephrakon::core {

[[nodiscard]] inline std::int64_t steady_ns(std::chrono::steady_clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// The steady clock's present time in nanoseconds.
[[nodiscard]] inline std::int64_t steady_now_ns()
{
    return steady_ns(std::chrono::steady_clock::now());
}

}  // namespace zephrakon::core
