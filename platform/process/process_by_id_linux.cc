#include "platform/process/process_by_id.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zephrakon::platform {

ProcessHandle open_process(std::uint32_t pid)
{
    if (pid == 0 || pid > static_cast<std::uint32_t>(INT32_MAX))
        return ProcessHandle(pid, FileDescriptor());
    // pidfds are close-on-exec by definition.
    long fd = ::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0);
    return ProcessHandle(pid, FileDescriptor(fd < 0 ? -1 : static_cast<int>(fd)));
}

bool wait_process(const ProcessHandle& handle, std::chrono::milliseconds limit)
{
    if (!handle.has_process())
        return true;
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::max(limit, std::chrono::milliseconds(0));
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        int wait_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, INT32_MAX));
        pollfd watch{handle.pidfd().get(), POLLIN, 0};
        int ready = ::poll(&watch, 1, wait_ms);
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace zephrakon::platform
