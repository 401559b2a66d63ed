/*
 * Starts the processes behind a screen-reader test. The constructor runs dbus-daemon, reads its
 * address from a pipe, puts it into this process's environment and only then starts the
 * accessibility launcher, which needs that address. The reader script is started through the same
 * helper and sends its requests back through a file.
 */
#include "tests/support/accessibility_bus.h"

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "tests/support/first_line.h"

namespace zephrakon::test {
namespace {

constexpr const char* BusLauncher = "/usr/libexec/at-spi-bus-launcher";

// The environment is read at the time of the call, so variables set with setenv before it reach
// the child. On failure the result is null and `error` holds the reason.
std::unique_ptr<platform::ChildProcess> start(const std::string& program, std::vector<std::string> argv, int output_fd,
                                              std::string& error)
{
    platform::SpawnRequest request;
    request.program = program;
    request.argv = std::move(argv);
    request.environment = platform::current_environment();
    request.working_dir = "/";
    request.stdout_fd = output_fd;
    request.stderr_fd = output_fd;
    auto child = platform::spawn_child(request);
    if (!child) {
        error = child.error();
        return nullptr;
    }
    return std::move(*child);
}

}  // namespace

AccessibilityBus::AccessibilityBus(const std::filesystem::path& folder)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        error_ = "pipe2 failed";
        return;
    }
    platform::FileDescriptor read_end(ends[0]);
    platform::FileDescriptor write_end(ends[1]);
    bus_ = start("/usr/bin/dbus-daemon",
                 {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
                  "--address=unix:dir=" + folder.string()},
                 write_end.get(), error_);
    // The daemon has its own copy by now. If this one stayed open, the read below would never see
    // the end of the pipe when the daemon stops without printing a line.
    write_end.reset();
    // Its errors share the pipe (they say why it stopped), so only a line naming a socket is an
    // address.
    const std::string address = bus_ ? read_first_line(read_end.get()) : std::string();
    if (!address.starts_with("unix:")) {
        // An empty address falls back on the reason the start left in error_; otherwise the line
        // that was read is itself the reason.
        error_ = "dbus-daemon gave no address: " + (address.empty() ? error_ : address);
        return;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ::unsetenv("NO_AT_BRIDGE");
    ::unsetenv("GTK_A11Y");
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    launcher_ = start(BusLauncher, {"at-spi-bus-launcher", "--launch-immediately"}, -1, error_);
    // True as soon as the launcher process has started; nothing here waits for its bus to answer.
    ready_ = launcher_ != nullptr;
}

std::string missing_reader_package()
{
    if (::access(BusLauncher, X_OK) != 0)
        return "Debian's at-spi2-core isn't installed; scripts/setup installs it";
    if (::system("/usr/bin/python3 -c 'import pyatspi' 2>/dev/null") != 0)
        return "Debian's python3-pyatspi isn't installed; scripts/setup installs it";
    return {};
}

std::unique_ptr<platform::ChildProcess> start_reader(const std::filesystem::path& script,
                                                     const std::vector<std::string>& arguments,
                                                     const std::filesystem::path& output)
{
    platform::FileDescriptor out(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!out)
        return nullptr;
    std::vector<std::string> argv{"python3", script.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string error;
    // `out` closes this process's descriptor on return. The reason for a failed start is dropped,
    // so the caller learns only that the result is null.
    return start("/usr/bin/python3", std::move(argv), out.get(), error);
}

std::string take_reader_command(const std::filesystem::path& commands)
{
    std::ifstream file(commands);
    std::string word;
    // A file that is missing, empty or holds only blanks counts as no request and is left alone.
    if (!(file >> word))
        return {};
    file.close();
    // Removing the file marks the request as taken, so the same word isn't returned twice.
    std::filesystem::remove(commands);
    return word;
}

}  // namespace zephrakon::test
