#include "platform/channel/channel_listener.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/channel/channel_address.h"

namespace zephrakon::platform {
namespace {

std::error_code last_error()
{
    return {errno, std::system_category()};
}

}  // namespace

ChannelListener::ChannelListener(FileDescriptor socket, FileDescriptor wake)
    : socket_(std::move(socket))
    , wake_(std::move(wake))
{
}

std::optional<ChannelListener> ChannelListener::create(std::string_view name, ListenOutcome& outcome,
                                                       std::error_code& error)
{
    outcome = ListenOutcome::failed;
    sockaddr_un address{};
    socklen_t address_size = 0;
    if (!abstract_address(name, address, address_size)) {
        error = std::make_error_code(std::errc::filename_too_long);
        return std::nullopt;
    }
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket) {
        error = last_error();
        return std::nullopt;
    }
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), address_size) != 0) {
        if (errno == EADDRINUSE)
            outcome = ListenOutcome::address_in_use;
        error = last_error();
        return std::nullopt;
    }
    if (::listen(socket.get(), SOMAXCONN) != 0) {
        error = last_error();
        return std::nullopt;
    }
    FileDescriptor wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake) {
        error = last_error();
        return std::nullopt;
    }
    outcome = ListenOutcome::listening;
    return ChannelListener(std::move(socket), std::move(wake));
}

AcceptOutcome ChannelListener::accept(FileDescriptor& client, std::error_code& error)
{
    for (;;) {
        pollfd entries[2] = {{wake_.get(), POLLIN, 0}, {socket_.get(), POLLIN, 0}};
        int ready = ::poll(entries, 2, -1);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            error = last_error();
            return AcceptOutcome::retry;
        }
        // The eventfd is never drained: once stopped, every later call sees it readable.
        if (entries[0].revents != 0)
            return AcceptOutcome::stopped;
        if (entries[1].revents == 0)
            continue;
        int fd = ::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            client.reset(fd);
            return AcceptOutcome::accepted;
        }
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
            continue;  // the client left before we took it: look again at once
        error = last_error();
        return AcceptOutcome::retry;
    }
}

void ChannelListener::stop()
{
    if (!wake_)
        return;
    std::uint64_t one = 1;
    ssize_t written;
    do {
        written = ::write(wake_.get(), &one, sizeof one);
    } while (written < 0 && errno == EINTR);
}

}  // namespace zephrakon::platform
