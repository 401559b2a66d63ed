/*
 * Connects Unix stream sockets, reports the user ids at the two ends and moves exact byte counts
 * under a time limit. connect_channel_socket blocks while connecting and then hands over a
 * non-blocking socket; channel_read and channel_write rely on that, because transfer tries the
 * call first and goes to wait_ready when it would block. Both give true once the whole length has
 * moved. After false the caller can't tell how much went through, so the stream has lost its
 * place.
 */
#include "platform/channel/channel_socket.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/channel/channel_address.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

enum class TransferDirection { read, write };

// Waits until the socket is ready for the direction; false on time-out or a poll failure.
bool wait_ready(int fd, TransferDirection direction, std::chrono::steady_clock::time_point deadline, bool unlimited)
{
    short events = direction == TransferDirection::read ? POLLIN : POLLOUT;
    for (;;) {
        int timeout = -1;
        if (!unlimited) {
            // Rounding up keeps a last 0.4 ms as 1 ms; rounded down it would be 0 and end the wait
            // early.
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            // The cap of 2^30 ms, about 12 days, keeps the value within poll's int; a longer wait
            // goes round the loop again.
            timeout = static_cast<int>(std::min<long long>(left.count(), 1 << 30));
        }
        pollfd entry{fd, events, 0};
        int ready = ::poll(&entry, 1, timeout);
        if (ready < 0) {
            // The loop works out the time left anew, so signals can't stretch the wait.
            if (errno == EINTR)
                continue;
            return false;
        }
        if (ready == 0)
            continue;  // the deadline check above ends the wait
        // POLLHUP/POLLERR: let the next call report the end or the error.
        return true;
    }
}

}  // namespace

// The effective id, which is also what SO_PEERCRED reports for a peer, so the two can be compared.
std::uint32_t current_user_id()
{
    return static_cast<std::uint32_t>(::geteuid());
}

// The kernel records these credentials when the connection is made, so a later change of the
// peer's user doesn't show.
std::optional<std::uint32_t> peer_user_id(const FileDescriptor& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return static_cast<std::uint32_t>(credentials.uid);
}

base::Result<ConnectOutcome> connect_channel_socket(std::string_view name, std::chrono::milliseconds busy_wait,
                                                    FileDescriptor& socket)
{
    sockaddr_un address{};
    socklen_t address_size = 0;
    if (!abstract_address(name, address, address_size))
        return SystemError::from_errno("connect", ENAMETOOLONG).failure();
    FileDescriptor candidate(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!candidate)
        return SystemError::from_errno("socket").failure();
    // A blocking connect waits for room in a full backlog for at most the send time-out.
    timeval wait{};
    // A zero SO_SNDTIMEO means no time-out at all, so a busy_wait of zero or less becomes 1 ms.
    // 2500 ms splits into 2 s and 500000 us.
    auto wait_ms = std::max<long long>(busy_wait.count(), 1);
    wait.tv_sec = static_cast<time_t>(wait_ms / 1000);
    wait.tv_usec = static_cast<suseconds_t>((wait_ms % 1000) * 1000);
    ::setsockopt(candidate.get(), SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    int result;
    do {
        result = ::connect(candidate.get(), reinterpret_cast<const sockaddr*>(&address), address_size);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        int code = errno;
        if (code == ECONNREFUSED || code == ENOENT)
            return ConnectOutcome::no_listener;
        if (code == EAGAIN || code == EWOULDBLOCK || code == EINPROGRESS)
            return ConnectOutcome::busy;
        return SystemError::from_errno("connect", code).failure();
    }
    // Zero clears the connect time-out; from here on transfer keeps time with poll.
    timeval none{};
    ::setsockopt(candidate.get(), SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
    int flags = ::fcntl(candidate.get(), F_GETFL);
    if (flags < 0 || ::fcntl(candidate.get(), F_SETFL, flags | O_NONBLOCK) != 0)
        return SystemError::from_errno("fcntl").failure();
    // The caller's socket changes only here; the other returns leave it as it was.
    socket = std::move(candidate);
    return ConnectOutcome::connected;
}

namespace {

// The limit covers one round, not the whole transfer: if a read of 10 bytes gets 4, the next round
// asks for at most 6 with a new deadline. A length of zero succeeds without touching the socket.
bool transfer(const FileDescriptor& socket, TransferDirection direction, char* bytes, std::size_t length,
              std::chrono::milliseconds piece_limit)
{
    bool unlimited = piece_limit.count() <= 0;
    while (length > 0) {
        std::size_t piece = std::min(length, ChannelPieceBytes);
        auto deadline = std::chrono::steady_clock::now() + piece_limit;
        ssize_t moved;
        for (;;) {
            // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; otherwise SIGPIPE
            // would end the process by default.
            if (direction == TransferDirection::read)
                moved = ::recv(socket.get(), bytes, piece, 0);
            else
                moved = ::send(socket.get(), bytes, piece, MSG_NOSIGNAL);
            if (moved >= 0)
                break;
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                return false;
            if (!wait_ready(socket.get(), direction, deadline, unlimited))
                return false;
        }
        // For recv this is the peer's end of stream, which here comes before the wanted length.
        if (moved == 0)
            return false;
        bytes += moved;
        length -= static_cast<std::size_t>(moved);
    }
    return true;
}

}  // namespace

bool channel_read(const FileDescriptor& socket, void* buffer, std::size_t length, std::chrono::milliseconds piece_limit)
{
    return transfer(socket, TransferDirection::read, static_cast<char*>(buffer), length, piece_limit);
}

bool channel_write(const FileDescriptor& socket, const void* buffer, std::size_t length,
                   std::chrono::milliseconds piece_limit)
{
    // send() only reads the buffer; the shared loop takes a mutable pointer for recv().
    return transfer(socket, TransferDirection::write, const_cast<char*>(static_cast<const char*>(buffer)), length,
                    piece_limit);
}

// The descriptor stays open, so another thread waiting on it wakes up and its number can't be
// reused meanwhile.
void shut_down_channel_socket(const FileDescriptor& socket)
{
    if (socket)
        ::shutdown(socket.get(), SHUT_RDWR);
}

// The peer reads what was already sent and then the end of the stream, while this side can still
// read.
void shut_down_channel_writes(const FileDescriptor& socket)
{
    if (socket)
        ::shutdown(socket.get(), SHUT_WR);
}

}  // namespace zephrakon::platform
