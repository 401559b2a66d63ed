/*
 * Accepts clients on an abstract Unix socket and lets another thread end the wait. accept polls
 * the socket together with an eventfd; stop writes to the eventfd, which stays readable and so
 * also ends later calls. create opens both descriptors before it builds a listener, and an early
 * return closes whatever was opened by then.
 */
#include "platform/channel/channel_listener.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

#include "platform/channel/channel_address.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
ChannelListener::ChannelListener(FileDescriptor socket, FileDescriptor wake)
    : socket_(std::move(socket))
    , wake_(std::move(wake))
{
}

base::Result<ChannelListener> ChannelListener::create(std::string_view name)
{
    sockaddr_un address{};
    socklen_t address_size = 0;
    // An empty name is refused here too, with the same ENAMETOOLONG.
    if (!abstract_address(name, address, address_size))
        return SystemError::from_errno("bind", ENAMETOOLONG).failure();
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket)
        return SystemError::from_errno("socket").failure();
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), address_size) != 0)
        return SystemError::from_errno("bind").failure();
    if (::listen(socket.get(), SOMAXCONN) != 0)
        return SystemError::from_errno("listen").failure();
    FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake)
        return SystemError::from_errno("eventfd").failure();
    return ChannelListener(std::move(socket), std::move(wake));
}

base::Result<AcceptOutcome> ChannelListener::accept(FileDescriptor& client)
{
    for (;;) {
        // The wake descriptor is looked at first, so stop() wins over a client that is ready at
        // the same moment.
        pollfd entries[2] = {{wake_.get(), POLLIN, 0}, {socket_.get(), POLLIN, 0}};
        int ready = ::poll(entries, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            return SystemError::from_errno("poll").failure();
        }
        // The eventfd is never drained: once stopped, every later call sees it readable.
        if (entries[0].revents != 0)
            return AcceptOutcome::stopped;
        if (entries[1].revents == 0)
            continue;
        // A client may vanish between poll and this call. The listening socket is non-blocking, so
        // accept4 then returns at once instead of waiting where stop() couldn't wake it.
        int fd = ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            client.reset(fd);
            return AcceptOutcome::accepted;
        }
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
            continue;  // the client left before we took it: look again at once
        return SystemError::from_errno("accept4").failure();
    }
}

bool accept_failure_lasts(const base::Refusal& failure)
{
    // With EMFILE the client stays queued, so poll would report it again at once and a caller that
    // didn't pause would spin. A refusal without a cause matches none of these and gives false.
    const std::error_code& cause = failure.cause;
    return cause == std::errc::too_many_files_open || cause == std::errc::too_many_files_open_in_system ||
        cause == std::errc::no_buffer_space || cause == std::errc::not_enough_memory;
}

void ChannelListener::stop()
{
    if (!wake_)
        return;
    // An eventfd takes an 8-byte integer and adds it to its counter, so repeated stops just leave
    // it readable.
    std::uint64_t one = 1;
    ssize_t written;
    do {
        written = ::write(wake_.get(), &one, sizeof one);
    } while (written < 0 && errno == EINTR);
}

}  // namespace zephrakon::platform
