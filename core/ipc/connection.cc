#include "core/ipc/connection.h"

#include <chrono>

#include "platform/channel/channel_socket.h"

namespace zephrakon::core::ipc {

Connection::Connection(platform::FileDescriptor socket, ConnectionSide side)
    : socket_(std::move(socket))
    , side_(side)
{
}

void Connection::close()
{
    socket_.reset();
}

bool Connection::set_time_limit(std::uint32_t milliseconds)
{
    if (side_ != ConnectionSide::client)
        return false;
    time_limit_ms_ = milliseconds;
    return true;
}

bool Connection::read_exact(void* buffer, std::size_t n)
{
    if (!socket_)
        return false;
    return platform::channel_read(socket_, buffer, n, std::chrono::milliseconds(time_limit_ms_));
}

bool Connection::write_all(const void* buffer, std::size_t n)
{
    if (!socket_)
        return false;
    return platform::channel_write(socket_, buffer, n, std::chrono::milliseconds(time_limit_ms_));
}

}  // namespace zephrakon::core::ipc
