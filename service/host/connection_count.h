#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace zephrakon::service {

// The number of connections being served, shared by the accept loop, every connection thread and
// the shutdown. It lives apart from the Service so that a connection thread can let go of the
// Service first and count itself out last: once the count reaches 0 nothing uses the Service.
class ConnectionCount {
public:
    // Counts one more when fewer than `limit` are open; false (nothing counted) otherwise.
    [[nodiscard]] bool try_enter(int limit);
    // Counts one less and wakes every waiter.
    void leave();
    // Waits until none is open or the deadline passes; true when none is open.
    [[nodiscard]] bool wait_for_none(std::chrono::steady_clock::time_point deadline);
    [[nodiscard]] int open() const;

private:
    mutable std::mutex lock_;       // guards open_
    std::condition_variable done_;  // broadcast whenever a connection ends
    int open_ = 0;                  // connections between acceptance and the end of their thread
};

}  // namespace zephrakon::service
