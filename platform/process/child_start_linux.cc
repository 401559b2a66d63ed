#include "platform/process/child_start.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "platform/process/argument_vector.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

std::string file_name_of(const std::string& program)
{
    std::size_t slash = program.find_last_of('/');
    return slash == std::string::npos ? program : program.substr(slash + 1);
}

// "can't <call>: <reason>" for the errno the call left, which is the cause.
base::Refusal call_failure(const char* call)
{
    const int code = errno;
    return {std::string(), std::string("can't ") + call + ": " + errno_text(code),
            std::error_code(code, std::system_category())};
}

// What the forked side writes back through the report pipe: the errno of a failed set-up or
// exec, or, from a detached start's middle process, the id of the program it forked. One record
// is a single write below PIPE_BUF, so records of the two processes never mix.
struct ChildReport {
    enum Kind : int { failed, started } kind;
    int value;
};

// Everything below runs in the forked child of a possibly multi-threaded parent: only
// async-signal-safe calls, no allocation.
void report_from_child(int report_fd, ChildReport report)
{
    ssize_t ignored = ::write(report_fd, &report, sizeof report);
    (void)ignored;
}

[[noreturn]] void fail_in_child(int report_fd)
{
    report_from_child(report_fd, {ChildReport::failed, errno});
    ::_exit(127);
}

int move_above_standard(int fd)
{
    return fd < 3 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 3) : fd;
}

// A group of its own for a held child, a session of its own for a detached one.
void take_own_group(const SpawnRequest& request, ChildTie tie, int report_fd, pid_t parent)
{
    if (tie == ChildTie::detached) {
        if (::setsid() < 0)
            fail_in_child(report_fd);
        return;
    }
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
}

// A clean mask and default actions (the parent ignores SIGPIPE, which exec would keep).
void reset_signals()
{
    sigset_t all;
    sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    struct sigaction default_action = {};
    default_action.sa_handler = SIG_DFL;
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
        ::sigaction(signal_number, &default_action, nullptr);
}

// The three standard descriptors from the request (/dev/null for absent ones); every other
// descriptor but the report pipe (close-on-exec) goes. Answers where the report pipe is now.
int wire_descriptors(const SpawnRequest& request, int null_fd, int report_fd)
{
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
    if (report_fd > 3)
        ::syscall(SYS_close_range, 3u, static_cast<unsigned>(report_fd - 1), 0u);
    ::syscall(SYS_close_range, static_cast<unsigned>(report_fd + 1), ~0u, 0u);
    return report_fd;
}

[[noreturn]] void run_child(const SpawnRequest& request, ChildTie tie, char* const* argv, char* const* envp,
                            int null_fd, int report_fd, pid_t parent)
{
    take_own_group(request, tie, report_fd, parent);
    reset_signals();
    report_fd = wire_descriptors(request, null_fd, report_fd);
    if (!request.working_dir.empty() && ::chdir(request.working_dir.c_str()) != 0)
        fail_in_child(report_fd);
    ::execve(request.program.c_str(), argv, envp);
    fail_in_child(report_fd);
}

// A detached program is forked by a middle process that ends at once, so it is never a child of
// the caller: nobody has to reap it, and no zombie of it stays beside a long-lived caller (the
// window program). _Fork runs no fork handlers, as suits the child of a multi-threaded parent.
[[noreturn]] void run_detached(const SpawnRequest& request, char* const* argv, char* const* envp, int null_fd,
                               int report_fd, pid_t parent)
{
    const pid_t program = ::_Fork();
    if (program < 0)
        fail_in_child(report_fd);
    if (program == 0)
        run_child(request, ChildTie::detached, argv, envp, null_fd, report_fd, parent);
    report_from_child(report_fd, {ChildReport::started, program});
    ::_exit(0);
}

// Reads the records until every writer is gone: the program's exec (close-on-exec) or its end,
// and for a detached start the middle process's end.
void read_reports(int report_fd, int& child_errno, int& program)
{
    ChildReport report{};
    for (;;) {
        const ssize_t got = ::read(report_fd, &report, sizeof report);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != static_cast<ssize_t>(sizeof report))
            return;
        if (report.kind == ChildReport::failed)
            child_errno = report.value;
        else
            program = report.value;
    }
}

}  // namespace

base::Result<int> start_child(const SpawnRequest& request, ChildTie tie)
{
    std::vector<char*> argv = argument_vector(request.argv);
    std::vector<char*> envp = argument_vector(request.environment);
    FileDescriptor null_file(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (!null_file)
        return call_failure("open /dev/null");
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return call_failure("make a pipe");
    FileDescriptor report_read(report[0]);
    FileDescriptor report_write(report[1]);

    pid_t parent = ::getpid();
    pid_t pid = ::fork();
    if (pid < 0)
        return call_failure("fork");
    if (pid == 0 && tie == ChildTie::detached)
        run_detached(request, argv.data(), envp.data(), null_file.get(), report_write.get(), parent);
    if (pid == 0)
        run_child(request, tie, argv.data(), envp.data(), null_file.get(), report_write.get(), parent);

    report_write.reset();
    // Also from this side, so the group exists before we return; may fail after exec.
    if (tie == ChildTie::held)
        ::setpgid(pid, pid);
    int child_errno = 0;
    int program = pid;
    read_reports(report_read.get(), child_errno, program);
    // The middle process of a detached start has ended by now; a held child that failed has too.
    if (tie == ChildTie::detached || child_errno != 0) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) { }
    }
    if (child_errno != 0)
        return base::Refusal{std::string(),
                             "can't start " + file_name_of(request.program) + ": " + errno_text(child_errno),
                             std::error_code(child_errno, std::system_category())};
    return static_cast<int>(program);
}

}  // namespace zephrakon::platform
