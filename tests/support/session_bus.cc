/*
 * Starts a dbus-daemon with a pipe as its standard output and takes the address it prints there. A
 * failed pipe or spawn gives back an empty SessionBus, so callers check `process` or `address`.
 */
#include "tests/support/session_bus.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "tests/support/first_line.h"

namespace zephrakon::test {

SessionBus start_session_bus(const std::filesystem::path& folder)
{
    SessionBus bus;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return bus;
    platform::FileDescriptor read_end(ends[0]);
    platform::FileDescriptor write_end(ends[1]);
    platform::SpawnRequest request;
    request.program = "/usr/bin/dbus-daemon";
    request.argv = {"dbus-daemon", "--session",         "--nofork",
                    "--nopidfile", "--print-address=1", "--address=unix:dir=" + folder.string()};
    request.environment = platform::current_environment();
    request.working_dir = "/";
    request.stdout_fd = write_end.get();
    auto made = platform::spawn_child(request);
    // Our copy must close before the read below; while it's open, a daemon that dies silently
    // would never give end of file.
    write_end.reset();
    if (!made)
        return bus;
    bus.process = std::move(*made);
    bus.address = read_first_line(read_end.get());
    return bus;
}

}  // namespace zephrakon::test
