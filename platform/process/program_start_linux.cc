#include "platform/process/program_start.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"

extern char** environ;

namespace zephrakon::platform {
namespace {

enum class Session { inherit, own };

// posix_spawn's attribute and file-action records, released together.
class SpawnSetup {
public:
    explicit SpawnSetup(Session session)
    {
        ::posix_spawnattr_init(&attributes_);
        ::posix_spawn_file_actions_init(&actions_);
        // The child's signal dispositions and mask start clean, whatever the caller ignores.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
        if (session == Session::own)
            flags |= POSIX_SPAWN_SETSID;
        ::posix_spawnattr_setflags(&attributes_, flags);
        for (int fd = 0; fd <= 2; ++fd)
            ::posix_spawn_file_actions_addopen(&actions_, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        // Every descriptor of ours is close-on-exec already; this also covers any a library left open.
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup()
    {
        ::posix_spawn_file_actions_destroy(&actions_);
        ::posix_spawnattr_destroy(&attributes_);
    }

    [[nodiscard]] bool change_folder(const std::filesystem::path& folder)
    {
        return folder.empty() || ::posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str()) == 0;
    }

    // The new process's id, or the errno of the failed start (exec failures included: glibc's
    // posix_spawn reports them).
    [[nodiscard]] int spawn(const std::filesystem::path& program, const std::vector<std::string>& args, pid_t& pid)
    {
        std::string first = program.string();
        std::vector<char*> argv;
        argv.push_back(first.data());
        std::vector<std::string> copies(args);
        for (auto& arg : copies)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        return ::posix_spawn(&pid, program.c_str(), &actions_, &attributes_, argv.data(), environ);
    }

private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

// Waits up to `limit` for the pidfd to turn readable (the process ended).
bool ended_within(const FileDescriptor& pidfd, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watch{pidfd.get(), POLLIN, 0};
        int ready = ::poll(&watch, 1, static_cast<int>(std::clamp<long long>(left.count(), 0, INT32_MAX)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Reaps our own child; its exit code, or 128 + the signal that ended it.
std::optional<std::uint32_t> reap(pid_t pid, int options)
{
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid, &status, options);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
        return std::nullopt;
    if (WIFEXITED(status))
        return static_cast<std::uint32_t>(WEXITSTATUS(status));
    return 128u + static_cast<std::uint32_t>(WTERMSIG(status));
}

}  // namespace

bool start_detached(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& working_dir, int& error_number)
{
    SpawnSetup setup(Session::own);
    if (!setup.change_folder(working_dir)) {
        error_number = errno;
        return false;
    }
    pid_t pid = 0;
    error_number = setup.spawn(program, args, pid);
    return error_number == 0;
}

QuietRunResult run_quietly(const std::filesystem::path& program, const std::vector<std::string>& args,
                           std::chrono::milliseconds limit)
{
    QuietRunResult result;
    SpawnSetup setup(Session::inherit);
    pid_t pid = 0;
    result.error_number = setup.spawn(program, args, pid);
    if (result.error_number != 0)
        return result;

    long raw_pidfd = ::syscall(SYS_pidfd_open, pid, 0);
    FileDescriptor pidfd(raw_pidfd < 0 ? -1 : static_cast<int>(raw_pidfd));
    bool ended = pidfd ? ended_within(pidfd, limit) : false;
    if (ended) {
        if (auto code = reap(pid, 0)) {
            result.outcome = QuietRunResult::Outcome::exited;
            result.exit_code = *code;
            return result;
        }
    }
    if (pidfd) {
        // Through the pidfd, so the signal can never reach a later process with the same id.
        (void)::syscall(SYS_pidfd_send_signal, pidfd.get(), SIGKILL, nullptr, 0);
        (void)ended_within(pidfd, std::chrono::milliseconds(2000));
        (void)reap(pid, WNOHANG);
    } else {
        ::kill(pid, SIGKILL);
        (void)reap(pid, 0);
    }
    result.outcome = QuietRunResult::Outcome::timed_out;
    return result;
}

}  // namespace zephrakon::platform
