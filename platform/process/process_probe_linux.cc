#include "platform/process/process_probe.h"

#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/process/pidfd_wait.h"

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
    return wait_for_pidfd(FileDescriptor(raw), std::chrono::steady_clock::now() + timeout);
}

}  // namespace zephrakon::platform
