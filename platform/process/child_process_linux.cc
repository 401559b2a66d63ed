#include "platform/process/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include "platform/process/pidfd_wait.h"
#include "platform/process/process_tree.h"
#include "platform/system_error.h"

extern char** environ;

namespace zephrakon::platform {
namespace {

#ifndef P_PIDFD
constexpr idtype_t P_PIDFD = static_cast<idtype_t>(3);
#endif

constexpr std::chrono::seconds TerminateWait(10);

// The group's members and the leader's descendants: from this process's side of the tree when
// the kernel lets us, else from a walk over every process.
std::vector<ProcessStatus> group_and_descendants(int leader)
{
    if (std::optional<std::vector<ProcessStatus>> nearby = group_and_descendants_nearby(leader))
        return std::move(*nearby);
    std::vector<ProcessStatus> processes = list_processes();
    std::vector<ProcessStatus> targets = descendants_of(processes, leader);
    for (const ProcessStatus& process : processes) {
        if (process.group == leader && process.pid != leader)
            targets.push_back(process);
    }
    return targets;
}

}  // namespace

base::Result<std::unique_ptr<ChildProcess>> spawn_child(const SpawnRequest& request)
{
    ZEPH_TRY(const int started, start_child(request, ChildTie::held));
    const int pid = started;
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        const int code = errno;
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return base::Refusal{std::string(), "can't watch the started process: " + errno_text(code),
                             std::error_code(code, std::system_category())};
    }
    return std::make_unique<ChildProcess>(pid, FileDescriptor(pidfd));
}

bool ChildProcess::poll_exit(std::chrono::steady_clock::time_point deadline)
{
    if (exit_code_)
        return true;
    if (deadline > std::chrono::steady_clock::now() && !wait_for_pidfd(pidfd_, deadline))
        return false;
    siginfo_t info{};
    // WNOWAIT keeps the zombie: while it exists its group id can't be reused by anybody else.
    if (::waitid(P_PIDFD, static_cast<id_t>(pidfd_.get()), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0)
        return false;
    if (info.si_code == CLD_EXITED) {
        exit_code_ = static_cast<std::uint32_t>(info.si_status);
    } else {
        exit_signal_ = info.si_status;
        exit_code_ = static_cast<std::uint32_t>(128 + info.si_status);
    }
    return true;
}

bool ChildProcess::running()
{
    return !poll_exit(std::chrono::steady_clock::time_point::min());
}

std::optional<std::uint32_t> ChildProcess::wait(std::optional<std::chrono::milliseconds> timeout)
{
    // Past a day the wait is as good as unlimited, and the deadline's sum can't overflow.
    const auto now = std::chrono::steady_clock::now();
    poll_exit(timeout ? now + std::min<std::chrono::milliseconds>(*timeout, std::chrono::hours(24))
                      : std::chrono::steady_clock::time_point::max());
    return exit_code_;
}

bool ChildProcess::hang_up()
{
    // Through the pidfd: the signal can't reach a process that took over the id.
    return running() && ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGHUP, nullptr, 0) == 0;
}

void ChildProcess::kill_group_and_descendants()
{
    struct Dying {
        int pid;
        std::uint64_t start_ticks;
        FileDescriptor pidfd;  // watches it go; reaps it when it came back to this process
    };
    std::vector<Dying> dying;
    auto known = [&](const ProcessStatus& process) {
        return std::any_of(dying.begin(), dying.end(), [&](const Dying& entry) {
            return entry.pid == process.pid && entry.start_ticks == process.start_ticks;
        });
    };
    // A few passes: a process that was forking while we looked shows up in the next one.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<ProcessStatus> targets = group_and_descendants(pid_);
        if (!reaped_)
            ::kill(-pid_, SIGKILL);  // the unreaped leader pins the group id to our group
        ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGKILL, nullptr, 0);
        bool found_new = false;
        for (const ProcessStatus& target : targets) {
            if (known(target))
                continue;
            if (auto pidfd = kill_if_same(target)) {
                dying.push_back({target.pid, target.start_ticks, std::move(*pidfd)});
                found_new = true;
            }
        }
        if (!found_new)
            break;
    }
    // SIGKILL takes effect when the process next runs: wait a little for each to end, and collect
    // the zombies of the orphans that came back to this process (waitid fails for the others).
    std::vector<FileDescriptor> watches;
    for (Dying& entry : dying)
        watches.push_back(std::move(entry.pidfd));
    wait_for_all(watches, std::chrono::seconds(2));
    for (const FileDescriptor& watch : watches) {
        siginfo_t info{};
        ::waitid(P_PIDFD, static_cast<id_t>(watch.get()), &info, WEXITED | WNOHANG);
    }
}

void ChildProcess::terminate()
{
    bool ended_before = poll_exit(std::chrono::steady_clock::time_point::min());
    kill_group_and_descendants();
    if (!ended_before && poll_exit(std::chrono::steady_clock::now() + TerminateWait)) {
        if (exit_signal_ == SIGKILL) {
            // Ended by this call, as a stop that the owner asked for: exit code 1.
            exit_code_ = 1;
        }
    }
}

void ChildProcess::ask_to_end(std::chrono::milliseconds grace)
{
    if (running()) {
        ::syscall(SYS_pidfd_send_signal, pidfd_.get(), SIGTERM, nullptr, 0);
        (void)poll_exit(std::chrono::steady_clock::now() + grace);
    }
    terminate();
}

ChildProcess::~ChildProcess()
{
    terminate();
    if (exit_code_ && !reaped_) {
        siginfo_t info{};
        ::waitid(P_PIDFD, static_cast<id_t>(pidfd_.get()), &info, WEXITED | WNOHANG);
        reaped_ = true;
    }
    if (on_released_)
        on_released_();
}

std::vector<std::string> current_environment()
{
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

bool become_child_subreaper()
{
    return ::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
}

}  // namespace zephrakon::platform
