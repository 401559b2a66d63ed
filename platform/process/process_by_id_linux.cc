#include "platform/process/process_by_id.h"

#include <cstdint>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/process/pidfd_wait.h"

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
    return !handle.has_process() || wait_for_pidfd(handle.pidfd(), std::chrono::steady_clock::now() + limit);
}

}  // namespace zephrakon::platform
