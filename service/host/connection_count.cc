#include "service/host/connection_count.h"

namespace zephrakon::service {

bool ConnectionCount::try_enter(int limit)
{
    std::lock_guard guard(lock_);
    if (open_ >= limit)
        return false;
    ++open_;
    return true;
}

void ConnectionCount::leave()
{
    // Notified under the lock: a waiter that sees 0 may go on to free what this thread still touched.
    std::lock_guard guard(lock_);
    --open_;
    done_.notify_all();
}

bool ConnectionCount::wait_for_none(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock guard(lock_);
    return done_.wait_until(guard, deadline, [this] { return open_ == 0; });
}

int ConnectionCount::open() const
{
    std::lock_guard guard(lock_);
    return open_;
}

}  // namespace zephrakon::service
