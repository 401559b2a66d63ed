/*
 * Starts Xvfb with a pipe as its standard output, waits for the display number on it and then
 * points this process's environment at that display. Each failure leaves `name_` empty and a
 * reason in `error_`. Construct it before GTK opens a display, since the variables are read then.
 */
#include "tests/support/virtual_display.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "tests/support/toolkit_leaks.h"

namespace zephrakon::test {
namespace {

// Reads Xvfb's display number line, waiting up to 20 s.
std::string read_display_number(int fd)
{
    std::string text;
    // The line may come in pieces, so reads are joined until the newline; the 20 s start anew with
    // each wait.
    while (text.find('\n') == std::string::npos) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 20000) <= 0) {
            return {};
        }
        char buffer[32];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // 0 is end of file: Xvfb ended without a full line. An interrupted read is tried again.
        if (count <= 0) {
            if (count < 0 && errno == EINTR) {
                continue;
            }
            return {};
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace

VirtualDisplay::VirtualDisplay()
{
    // The display tests draw with pango and open GTK's windows.
    pass_over_toolkit_leaks();
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        error_ = "can't make a pipe for Xvfb";
        return;
    }
    platform::FileDescriptor read_end(pipe_ends[0]);
    platform::FileDescriptor write_end(pipe_ends[1]);
    // Xvfb writes its number to its standard output, the pipe.
    platform::SpawnRequest request;
    request.program = "/usr/bin/Xvfb";
    request.argv = {"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24", "-noreset"};
    request.environment = platform::current_environment();
    request.working_dir = "/";
    request.stdout_fd = write_end.get();
    auto server = platform::spawn_child(request);
    // Leaves the write end to Xvfb, so its early death ends the read at once instead of after the
    // time limit.
    write_end.reset();
    if (!server) {
        error_ = server.error();
        return;
    }
    server_ = std::move(*server);
    const std::string number = read_display_number(read_end.get());
    if (number.empty()) {
        error_ = "Xvfb gave no display number";
        server_.reset();
        return;
    }
    // Set only once the number is known, as ready() goes by it: "99" gives ":99".
    name_ = ":" + number;
    ::setenv("DISPLAY", name_.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("GDK_BACKEND", "x11", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GTK_A11Y", "none", 1);
    ::setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    ::setenv("GDK_SCALE", "1", 1);
    ::unsetenv("GTK_THEME");
}

VirtualDisplay::~VirtualDisplay()
{
    // Empty when the start failed or no number came.
    if (server_) {
        server_->terminate();
    }
}

}  // namespace zephrakon::test
