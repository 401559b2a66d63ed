#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"

// The socket operations the servers of the system are built from, all on the loopback interface.
// Every socket is close-on-exec (a listener reaches a php-cgi child only as the standard input the
// child is started with) and blocking; waits use poll. Safe on any thread.
namespace zephrakon::platform {

// A listening TCP socket on 127.0.0.1. Destroying it stops listening.
struct Listener {
    FileDescriptor socket;   // the listening socket
    std::uint16_t port = 0;  // the port it listens on, host order
};

enum class IpFamily { v4, v6 };

// Listens on 127.0.0.1:port (SO_REUSEADDR, the system's maximum backlog); port 0 takes a free
// port, which `port` then holds. Refused with "can't make a socket (<errno>)" or "port <port> is
// taken" (whatever made bind or listen fail).
[[nodiscard]] base::Result<std::unique_ptr<Listener>> listen_on_port(std::uint16_t port);

// Blocks until a client connects; empty when the accept fails.
[[nodiscard]] std::optional<FileDescriptor> accept_connection(const Listener& listener);

// Connects to 127.0.0.1 (or ::1) at the port with the system's own time limit; empty on failure.
[[nodiscard]] std::optional<FileDescriptor> connect_loopback(std::uint16_t port, IpFamily family = IpFamily::v4);

// Copies bytes both ways until either side ends or fails, then shuts both down and closes both.
// Both sockets get TCP_NODELAY: each chunk is sent on as it came.
// `on_activity` runs on this thread after each forwarded chunk. Blocks for the connection's life.
void relay_sockets(FileDescriptor a, FileDescriptor b, const std::function<void()>& on_activity);

// The positions in `listeners` of those with a connection waiting. The first 64 are waited on up
// to `timeout`, every later group of 64 only polled. No listeners: sleeps for the time-out.
[[nodiscard]] std::vector<std::size_t> wait_readable(const std::vector<const Listener*>& listeners,
                                                     std::chrono::milliseconds timeout);

// Accepts a connection when one waits, without blocking; empty at once when none waits (or the
// accept fails). The connection itself is blocking, as accept_connection's.
[[nodiscard]] std::optional<FileDescriptor> accept_waiting_connection(const Listener& listener);

// Accepts a waiting connection and closes it at once; does nothing when none waits.
void drop_pending_connection(const Listener& listener);

// Sends the text, ends the sending side, throws away what the peer still sends for at most 2 s
// (until it closes), then closes the socket.
void send_and_close(FileDescriptor socket, std::string_view text);

// Connects to 127.0.0.1:port, sends `request` once and collects the answer until the peer closes,
// an error or the time limit (per receive), keeping at most `limit` bytes plus one last chunk.
// Empty when the connection can't be made.
[[nodiscard]] std::optional<std::string> exchange_once(std::uint16_t port, std::string_view request,
                                                       std::chrono::milliseconds timeout, std::size_t limit);

// True when the IPv4 TCP table has a connection whose local port is `port` in any state but
// closed, listening and time-wait.
[[nodiscard]] bool port_has_connection(std::uint16_t port);

}  // namespace zephrakon::platform
