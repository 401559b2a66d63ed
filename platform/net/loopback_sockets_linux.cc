/*
 * Makes blocking TCP sockets on the loopback addresses and moves bytes through them, retrying
 * calls that a signal interrupts. A listener from listen_on_port is watched by wait_readable and
 * served by the accept functions; an accepted client can then go to relay_sockets along with a
 * socket from connect_loopback, or to send_and_close for a fixed text. exchange_once holds a whole
 * client conversation in one call. Descriptors travel as owning objects, so an early return closes
 * what was opened, and nothing is remembered between calls.
 */
#include "platform/net/loopback_sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "platform/fs/files.h"
#include "platform/net/tcp_table.h"

namespace zephrakon::platform {
namespace {

constexpr std::size_t RelayBufferBytes = 65'536;
constexpr std::size_t PollGroup = 64;

// The result is 0 when the time ran out and negative on a real failure. After a signal the wait
// starts again with the full timeout_ms.
int poll_retry(pollfd* entries, nfds_t count, int timeout_ms)
{
    int ready;
    do {
        ready = ::poll(entries, count, timeout_ms);
    } while (ready < 0 && errno == EINTR);
    return ready;
}

ssize_t receive(int fd, char* buffer, std::size_t size)
{
    ssize_t got;
    do {
        got = ::recv(fd, buffer, size, 0);
    } while (got < 0 && errno == EINTR);
    return got;
}

// One send may take just a part: if 60 of 100 bytes go, `data` moves on by 60 and 40 are left for
// the next turn. On false, some of the data may already be out. MSG_NOSIGNAL makes a closed peer
// an error here, where SIGPIPE would by default end the process.
bool send_whole(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

sockaddr_in loopback_v4(std::uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

void set_timeouts(int fd, std::chrono::milliseconds timeout)
{
    timeval limit{};
    // The limit is split because tv_usec must stay below a million: 1500 ms becomes 1 s and
    // 500,000 µs. A limit of zero means no limit to the kernel.
    limit.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

bool connect_retry(int fd, const sockaddr* address, socklen_t size)
{
    if (::connect(fd, address, size) == 0)
        return true;
    if (errno != EINTR)
        return false;
    // An interrupted connect goes on in the background: wait for its outcome.
    pollfd entry{fd, POLLOUT, 0};
    if (poll_retry(&entry, 1, -1) <= 0)
        return false;
    // A failed connect makes the socket writable too, so poll's answer isn't enough: SO_ERROR
    // holds the outcome, with 0 for connected.
    int failure = 0;
    socklen_t length = sizeof failure;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0;
}

}  // namespace

base::Result<std::unique_ptr<Listener>> listen_on_port(std::uint16_t port)
{
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return base::failed("can't make a socket (" + std::to_string(errno) + ")");
    // Without SO_REUSEADDR, old connections in TIME_WAIT could keep a restarted server from
    // binding its port again.
    int on = 1;
    ::setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = loopback_v4(port);
    if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(socket.get(), SOMAXCONN) != 0)
        return base::failed("port " + std::to_string(port) + " is taken");
    // Port 0 asks the system for a free port: report the one it gave.
    socklen_t length = sizeof address;
    if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    auto listener = std::make_unique<Listener>();
    listener->socket = std::move(socket);
    listener->port = port;
    return listener;
}

// Waits for a client when the listener is blocking and none is queued; accept_waiting_connection
// polls first to avoid that wait. No value means accept4 failed for a reason other than a signal.
std::optional<FileDescriptor> accept_connection(const Listener& listener)
{
    int fd;
    do {
        fd = ::accept4(listener.socket.get(), nullptr, nullptr, SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;
    return FileDescriptor(fd);
}

std::optional<FileDescriptor> connect_loopback(std::uint16_t port, IpFamily family)
{
    if (family == IpFamily::v6) {
        FileDescriptor socket(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (!socket)
            return std::nullopt;
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        if (!connect_retry(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address))
            return std::nullopt;
        return socket;
    }
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return std::nullopt;
    sockaddr_in address = loopback_v4(port);
    if (!connect_retry(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address))
        return std::nullopt;
    return socket;
}

// Occupies the calling thread until one side ends or fails, then shuts down both. It owns both
// descriptors, which close on return. A slow receiver holds up both directions, since send_whole
// waits until the whole chunk is taken.
void relay_sockets(FileDescriptor a, FileDescriptor b, const std::function<void()>& on_activity)
{
    std::vector<char> buffer(RelayBufferBytes);
    // When both arguments hold the same descriptor, one entry is polled and what arrives is sent
    // back on that socket, because sources[0] and sources[1] are equal.
    bool same = a.get() == b.get();
    // What arrives is passed on at once: holding a small reply back for more (Nagle's wait for an
    // acknowledgement) costs each request-and-answer exchange of a database protocol a round trip.
    const int on = 1;
    (void)::setsockopt(a.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    (void)::setsockopt(b.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    for (;;) {
        pollfd entries[2] = {{a.get(), POLLIN, 0}, {b.get(), POLLIN, 0}};
        if (poll_retry(entries, same ? 1 : 2, -1) <= 0)
            break;
        bool stop = false;
        const int sources[2] = {a.get(), b.get()};
        for (int direction = 0; direction < (same ? 1 : 2) && !stop; ++direction) {
            // A hang-up or error is handled by reading as well: receive first returns data still
            // queued, then 0 or an error, which ends the relay.
            if ((entries[direction].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            ssize_t got = receive(sources[direction], buffer.data(), buffer.size());
            if (got <= 0) {
                stop = true;
                break;
            }
            if (!send_whole(sources[1 - direction], buffer.data(), static_cast<std::size_t>(got)))
                stop = true;
            on_activity();
        }
        if (stop)
            break;
    }
    ::shutdown(a.get(), SHUT_RDWR);
    if (!same)
        ::shutdown(b.get(), SHUT_RDWR);
    if (same)
        (void)b.release();  // one descriptor, closed once by `a`
}

// Returns indexes into `listeners`, in ascending order; it accepts nothing, so a reported listener
// stays readable until someone takes its connection. With no listeners it sleeps for the timeout,
// which keeps a caller's loop from spinning.
std::vector<std::size_t> wait_readable(const std::vector<const Listener*>& listeners, std::chrono::milliseconds timeout)
{
    std::vector<std::size_t> ready;
    if (listeners.empty()) {
        if (timeout.count() > 0)
            std::this_thread::sleep_for(timeout);
        return ready;
    }
    for (std::size_t first = 0; first < listeners.size(); first += PollGroup) {
        std::size_t count = std::min(PollGroup, listeners.size() - first);
        std::vector<pollfd> entries(count);
        for (std::size_t i = 0; i < count; ++i)
            entries[i] = {listeners[first + i]->socket.get(), POLLIN, 0};
        // The first group alone waits; later groups get a look without waiting, so the timeout
        // isn't spent once per group. With 70 listeners, the second group starts at first = 64 and
        // its entry 6 is listener 70's index, 64 + 6 = 70 being past the end, so its last entry is
        // 5.
        int wait_ms = first == 0 ? static_cast<int>(timeout.count()) : 0;
        if (poll_retry(entries.data(), count, wait_ms) <= 0)
            continue;
        for (std::size_t i = 0; i < count; ++i) {
            if (entries[i].revents & POLLIN)
                ready.push_back(first + i);
        }
    }
    return ready;
}

std::optional<FileDescriptor> accept_waiting_connection(const Listener& listener)
{
    // The listener stays blocking (php-cgi shares the pools' listeners): poll first.
    pollfd entry{listener.socket.get(), POLLIN, 0};
    if (poll_retry(&entry, 1, 0) <= 0 || (entry.revents & POLLIN) == 0)
        return std::nullopt;
    return accept_connection(listener);
}

// The accepted descriptor is a temporary that is destroyed at the end of the statement, so the
// client sees its connection closed. With nobody waiting this does nothing.
void drop_pending_connection(const Listener& listener)
{
    (void)accept_waiting_connection(listener);
}

void send_and_close(FileDescriptor socket, std::string_view text)
{
    while (!text.empty()) {
        std::size_t piece = std::min(text.size(), RelayBufferBytes);
        ssize_t sent = ::send(socket.get(), text.data(), piece, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            break;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::shutdown(socket.get(), SHUT_WR);
    // Closing a socket with unread input makes TCP reset the connection, and the client could lose
    // the text before reading it. So what the client still sends is read and thrown away until it
    // closes, for about two seconds at most; the 200 ms polls let the deadline be checked while
    // the client is silent.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    char drain[4096];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd entry{socket.get(), POLLIN, 0};
        int ready = poll_retry(&entry, 1, 200);
        if (ready < 0)
            break;
        if (ready == 0)
            continue;
        if (receive(socket.get(), drain, sizeof drain) <= 0)
            break;
    }
}

// No value means no connection was made; an empty string means the request couldn't be sent in
// full or no answer came. The timeout applies to single socket calls, not to the whole exchange,
// so a slow but steady answer may take longer.
std::optional<std::string> exchange_once(std::uint16_t port, std::string_view request,
                                         std::chrono::milliseconds timeout, std::size_t limit)
{
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket)
        return std::nullopt;
    set_timeouts(socket.get(), timeout);
    sockaddr_in address = loopback_v4(port);
    if (!connect_retry(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address))
        return std::nullopt;
    if (!send_whole(socket.get(), request.data(), request.size()))
        return std::string();
    std::string answer;
    char chunk[2048];
    for (;;) {
        ssize_t got = receive(socket.get(), chunk, sizeof chunk);
        // The limit is tested before a chunk is added, so the answer can pass it by less than one
        // chunk: with a limit of 3000, chunks of 2048 give 2048, then 4096, and the next one is
        // dropped.
        if (got <= 0 || answer.size() >= limit)
            break;
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    return answer;
}

// Looks at local ports in the IPv4 table. Listening sockets don't count, nor do closed ones or
// those in TIME_WAIT; connections still being set up or shut down do.
bool port_has_connection(std::uint16_t port)
{
    for (const TcpTableRow& row : read_tcp_table(TcpTable::ipv4))
        if (row.local_port == port && row.state != TcpTimeWait && row.state != TcpClose && row.state != TcpListen)
            return true;
    return false;
}

}  // namespace zephrakon::platform
