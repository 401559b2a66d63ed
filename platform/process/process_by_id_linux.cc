#include "platform/process/process_by_id.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string>
#include <sys/stat.h>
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

bool wait_for_pid_exit(std::uint32_t pid, std::chrono::milliseconds limit)
{
    ProcessHandle handle = open_process(pid);
    if (!handle.has_process())
        return true;
    return wait_process(handle, limit);
}

bool process_runs_program(std::uint32_t pid, const std::filesystem::path& program)
{
    if (pid == 0 || program.empty())
        return false;
    // stat() through the magic link reaches the running file itself, even when its path has gone.
    std::string link = "/proc/" + std::to_string(pid) + "/exe";
    struct stat running {};
    struct stat wanted {};
    if (::stat(link.c_str(), &running) != 0 || ::stat(program.c_str(), &wanted) != 0)
        return false;
    return running.st_dev == wanted.st_dev && running.st_ino == wanted.st_ino;
}

}  // namespace zephrakon::platform
