/*
 * Starts the built zephrakond as a child process with a controlled environment, then follows it
 * through its exit status, its socket and its output files. The constructor forks and execs.
 * wait_exit() collects the exit status and notes it in reaped_, on which ended(), both readiness
 * waits and the destructor depend. Output goes to files rather than pipes, so a service that
 * writes a lot can't block on a test that isn't reading.
 */
#include "tests/support/service_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/ipc/channel_client.h"
#include "core/ipc/framing.h"
#include "platform/channel/channel_socket.h"
#include "tests/support/free_ports.h"
#include "tests/support/wait_until.h"

extern char** environ;

namespace zephrakon::test {
namespace {

// Matches by prefix. These variables would carry the settings and folders of whoever runs the
// tests into the service, so it gets them only from the options.
bool dropped_variable(const std::string& entry)
{
    return entry.rfind("ZEPHRAKON_", 0) == 0 || entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0;
}

}  // namespace

std::filesystem::path ServiceProcess::program()
{
    return std::filesystem::path(ZEPHRAKON_BUILD_DIR) / "bin" / "zephrakond";
}

ServiceProcess::ServiceProcess(ServiceOptions options)
    : instance_("zephrakond-" + options.instance_value)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string text(*entry);
        bool replaced = false;
        // The "=" keeps names that merely begin alike apart: "HOME=" doesn't match "HOMEPAGE=/x".
        // The inherited entry is left out because, with two of the same name, getenv would
        // commonly find the first.
        for (const auto& [name, value] : options.environment)
            replaced = replaced || text.rfind(name + "=", 0) == 0;
        if (!dropped_variable(text) && !replaced)
            environment.push_back(std::move(text));
    }
    environment.push_back("ZEPHRAKON_INSTANCE=" + options.instance_value);
    if (options.data_folder)
        environment.push_back("ZEPHRAKON_DATA_DIR=" + options.data_folder->string());
    for (const auto& [name, value] : options.environment)
        environment.push_back(name + "=" + value);
    // The service's pools and apps search their ports from free places of their own, not from
    // the product's first ports, which every service under test would share.
    const ServicePortBases bases = service_port_bases();
    for (const auto& [name, first] : {std::pair{"ZEPHRAKON_FIRST_POOL_PORT", bases.pool},
                                      {"ZEPHRAKON_FIRST_APP_PORT", bases.app},
                                      {"ZEPHRAKON_FIRST_APP_INTERNAL_PORT", bases.app_internal}}) {
        // A first port given by the test wins over the free one and isn't listed twice.
        const bool given = std::any_of(options.environment.begin(), options.environment.end(),
                                       [name = name](const auto& entry) { return entry.first == name; });
        if (!given)
            environment.push_back(std::string(name) + "=" + std::to_string(first));
    }
    std::vector<std::string> arguments{program().string()};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());

    // argv and envp point into the strings of `arguments` and `environment`, so neither vector may
    // change before the exec. They are built ahead of the fork because a child forked from a
    // threaded process shouldn't allocate memory.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string out_path = (files_ / "stdout").string();
    std::string err_path = (files_ / "stderr").string();
    // dup2 doesn't pass close-on-exec on to its copies, so the service keeps descriptors 0 to 2
    // while these originals close at the exec.
    int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || err < 0 || null < 0)
        throw std::runtime_error("can't open the output files");
    // The child leaves through _exit, so the test's exit handlers and buffered output don't run a
    // second time. Code 126 means that the user couldn't be switched, 127 that the exec failed.
    // Its own process group keeps a Ctrl-C meant for the tests from reaching the service.
    pid_t child = ::fork();
    if (child == 0) {
        ::dup2(null, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::setpgid(0, 0);
        if (options.run_as) {
            // The user id goes last: once root is given up, changing the groups would be refused.
            if (::setgroups(0, nullptr) != 0 || ::setgid(options.run_as->second) != 0 ||
                ::setuid(options.run_as->first) != 0)
                ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(err);
    ::close(null);
    // Checked after the closes, so a failed fork leaves no descriptor open.
    if (child < 0)
        throw std::runtime_error("fork failed");
    pid_ = child;
}

ServiceProcess::~ServiceProcess()
{
    // A reaped pid may already belong to another process, so it must not be signalled. Otherwise
    // the blocking waitpid after the kill keeps a zombie from staying behind.
    if (pid_ > 0 && !reaped_) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

std::optional<int> ServiceProcess::wait_exit(std::chrono::milliseconds limit)
{
    const bool reaped = wait_until(
        [&] {
            int status = 0;
            // With WNOHANG waitpid returns 0 while the service runs, so the poll answers false.
            // reaped_ is tested first because a status can be collected only once.
            if (reaped_ || ::waitpid(pid_, &status, WNOHANG) != pid_)
                return reaped_;
            reaped_ = true;
            // Death by a signal leaves exit_code_ untouched although reaped_ is true; ended()
            // tells this apart from a timeout.
            if (WIFEXITED(status))
                exit_code_ = WEXITSTATUS(status);
            return true;
        },
        limit);
    if (!reaped)
        return std::nullopt;
    return exit_code_;
}

// More than a getter: it polls through wait_exit() and may collect the exit status.
bool ServiceProcess::ended()
{
    (void)wait_exit(std::chrono::milliseconds(0));
    return reaped_;
}

bool ServiceProcess::wait_listening(const std::string& socket_name, std::chrono::milliseconds limit)
{
    bool listening = false;
    (void)wait_until(
        [&] {
            // Returning true only stops the polling; `listening` stays false, so a dead service is
            // reported without using up the limit.
            if (ended())
                return true;
            platform::FileDescriptor socket;
            const auto outcome = platform::connect_channel_socket(socket_name, std::chrono::milliseconds(100), socket);
            listening = outcome && *outcome == platform::ConnectOutcome::connected;
            return listening;
        },
        limit);
    return listening;
}

bool ServiceProcess::wait_ready(std::chrono::milliseconds limit)
{
    // The name is bound before the start-up is done and connects queue until the accept loop
    // runs, so only an answered request says the service is up.
    bool ready = false;
    (void)wait_until(
        [&] {
            if (ended())
                return true;
            auto connected = core::ipc::connect_channel(instance_);
            if (connected && *connected) {
                std::optional<core::ipc::Connection>& connection = *connected;
                (void)connection->set_time_limit(2000);
                // The reply's content isn't examined, as getting one is proof enough. The time
                // limit set above keeps a connection that is merely queued from holding up the
                // attempt.
                ready = core::ipc::write_message(*connection, R"({"id":0,"method":"status","params":{},"v":1})") &&
                    core::ipc::read_message(*connection);
            }
            return ready;
        },
        limit);
    return ready;
}

// While the service runs, this is only what has reached the file so far.
std::string ServiceProcess::output() const
{
    return read_text(files_ / "stdout");
}

std::string ServiceProcess::error_output() const
{
    return read_text(files_ / "stderr");
}

std::optional<std::uint64_t> ServiceProcess::resident_bytes() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) != 0)
            continue;
        // "VmRSS:   5120 kB" loses its six-character label, the extraction skips the blanks and
        // stops before the unit, and the result is 5120 * 1024 = 5,242,880 bytes.
        std::istringstream fields(line.substr(6));
        std::uint64_t kilobytes = 0;
        if (fields >> kilobytes)
            return kilobytes * 1024;
    }
    // Reached when the process is gone, and also for a zombie, whose status has no VmRSS line.
    return std::nullopt;
}

}  // namespace zephrakon::test
