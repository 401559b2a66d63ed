#pragma once

#include <chrono>
#include <functional>

// Waiting for something another thread or process does, without guessing how long it takes.
namespace zephrakon::test {

// Polls `condition` every 10 ms until it holds or `limit` passes; whether it held.
[[nodiscard]] bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit);

}  // namespace zephrakon::test
