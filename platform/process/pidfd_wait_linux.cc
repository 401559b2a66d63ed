#include "platform/process/pidfd_wait.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>

namespace zephrakon::platform {

bool wait_for_pidfd(const FileDescriptor& pidfd, std::chrono::steady_clock::time_point deadline)
{
    pollfd entry{pidfd.get(), POLLIN, 0};
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        const auto left = deadline > now ? std::chrono::ceil<std::chrono::milliseconds>(deadline - now)
                                         : std::chrono::milliseconds(0);
        const int ready = ::poll(&entry, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready > 0)
            return true;
        if (ready < 0 && errno != EINTR)
            return false;
        // A wait longer than poll can take in one call goes on until the deadline.
        if (ready == 0 && std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

}  // namespace zephrakon::platform
