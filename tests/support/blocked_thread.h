#pragma once

#include <atomic>
#include <chrono>

// The handshake for a test that must act on another thread only once that thread waits in a
// blocking call: the thread publishes its kernel id just before the call, and the test waits until
// the kernel reports that thread asleep. A flag alone would say "about to call", not "waiting".
namespace zephrakon::test {

// The kernel's id of the calling thread.
[[nodiscard]] int current_thread_id();

// Waits up to `limit` until `thread_id` is set (non-zero) and that thread of this process sleeps in
// the kernel; whether it did.
[[nodiscard]] bool wait_until_blocked(const std::atomic<int>& thread_id, std::chrono::milliseconds limit);

}  // namespace zephrakon::test
