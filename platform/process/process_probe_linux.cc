#include "platform/process/process_probe.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zephrakon::platform {

bool process_runs_program(int pid, const std::filesystem::path& program)
{
    if (pid <= 0)
        return false;
    struct stat running { };
    struct stat wanted { };
    std::string exe = "/proc/" + std::to_string(pid) + "/exe";
    if (::stat(exe.c_str(), &running) != 0 || ::stat(program.c_str(), &wanted) != 0)
        return false;
    return running.st_dev == wanted.st_dev && running.st_ino == wanted.st_ino;
}

bool wait_for_pid_exit(int pid, std::chrono::milliseconds timeout)
{
    if (pid <= 0)
        return true;
    int raw = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (raw < 0)
        return true;
    return wait_for_pidfd(FileDescriptor(raw), timeout);
}

bool wait_for_pidfd(const FileDescriptor& pidfd, std::chrono::milliseconds timeout)
{
    pollfd entry{pidfd.get(), POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        int ready = ::poll(&entry, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, INT32_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace zephrakon::platform
