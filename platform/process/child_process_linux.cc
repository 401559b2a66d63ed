#include "platform/process/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/process/argument_vector.h"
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

std::string file_name_of(const std::string& program)
{
    std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// "can't <call>: <reason>" for the errno the call left.
std::string call_failure(const char* call)
{
    return std::string("can't ") + call + ": " + errno_text(errno);
}

// Everything below runs in the forked child of a possibly multi-threaded parent: only
// async-signal-safe calls, no allocation.
[[noreturn]] void fail_in_child(int report_fd)
{
    int code = errno;
    ssize_t ignored = ::write(report_fd, &code, sizeof code);
    (void)ignored;
    ::_exit(127);
}

int move_above_standard(int fd)
{
    return fd < 3 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : fd;
}

[[noreturn]] void run_child(const SpawnRequest& request, char* const* argv, char* const* envp, int null_fd,
                            int report_fd, pid_t parent)
{
    if (request.end_with_thread != EndWithThread::no) {
        ::prctl(PR_SET_PDEATHSIG, request.end_with_thread == EndWithThread::asked ? SIGTERM : SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    }
    if (::setpgid(0, 0) != 0)
        fail_in_child(report_fd);
    // The program itself takes back the orphans of its tree (the setting survives exec), so a
    // daemon that made a session of its own and lost its parent still descends from the leader
    // and ends with it. Best effort: without it such a daemon comes back to us instead.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    // Signals: a clean mask and default actions (the parent ignores SIGPIPE, which exec would keep).
    sigset_t all;
    sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        ::sigaction(signal_number, &default_action, nullptr);

    report_fd = move_above_standard(report_fd);
    int sources[3] = {request.stdin_fd, request.stdout_fd, request.stderr_fd};
    for (int& source : sources) {
        if (source < 0)
            source = null_fd;
        source = move_above_standard(source);
        if (source < 0)
            fail_in_child(report_fd);
    }
    for (int target = 0; target < 3; ++target) {
        if (::dup2(sources[target], target) < 0)
            fail_in_child(report_fd);
    }
    // Everything but the three standard descriptors and the report pipe (close-on-exec) goes.
    if (report_fd > 3)
        ::syscall(SYS_close_range, 3u, static_cast<unsigned>(report_fd - 1), 0u);
    ::syscall(SYS_close_range, static_cast<unsigned>(report_fd + 1), ~0u, 0u);

    if (!request.working_dir.empty() && ::chdir(request.working_dir.c_str()) != 0)
        fail_in_child(report_fd);
    ::execve(request.program.c_str(), argv, envp);
    fail_in_child(report_fd);
}

}  // namespace

core::Result<std::unique_ptr<ChildProcess>> spawn_child(const SpawnRequest& request)
{
    std::vector<char*> argv = argument_vector(request.argv);
    std::vector<char*> envp = argument_vector(request.environment);
    FileDescriptor null_file(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null_file)
        return core::failed(call_failure("open /dev/null"));
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return core::failed(call_failure("make a pipe"));
    FileDescriptor report_read(report[0]);
    FileDescriptor report_write(report[1]);

    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0)
        return core::failed(call_failure("fork"));
    if (pid == 0)
        run_child(request, argv.data(), envp.data(), null_file.get(), report_write.get(), parent);

    report_write.reset();
    ::setpgid(pid, pid);  // also from this side, so the group exists before we return; may fail after exec
    int child_errno = 0;
    ssize_t got;
    do {
        got = ::read(report_read.get(), &child_errno, sizeof child_errno);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        ::waitpid(pid, nullptr, 0);
        return core::failed("can't start " + file_name_of(request.program) + ": " + errno_text(child_errno));
    }
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        std::string failure = call_failure("watch the started process");
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return core::failed(std::move(failure));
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
        std::vector<ProcessStatus> processes = list_processes();
        std::vector<ProcessStatus> targets = descendants_of(processes, pid_);
        for (const ProcessStatus& process : processes) {
            if (process.group == pid_ && process.pid != pid_)
                targets.push_back(process);
        }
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
