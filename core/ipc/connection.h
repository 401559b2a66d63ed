#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/fs/file_descriptor.h"

namespace zephrakon::core::ipc {

// Which end opened the connection: clients honour a time limit, the service's accepted
// connections wait without one.
enum class ConnectionSide { client, accepted };

// One open channel connection. Used by one thread at a time; it has no lock. A failed read or
// write marks it broken (framing.h does that), after which every message in either direction is
// refused; the socket stays open until close() or destruction. Move-only.
class Connection {
public:
    Connection(platform::FileDescriptor socket, ConnectionSide side);
    Connection(Connection&&) = default;
    Connection& operator=(Connection&&) = default;

    [[nodiscard]] bool is_open() const { return socket_.valid(); }
    // Closes the socket; later calls do nothing.
    void close();

    [[nodiscard]] bool broken() const { return broken_; }
    void mark_broken() { broken_ = true; }

    [[nodiscard]] ConnectionSide side() const { return side_; }
    // Milliseconds that each transfer of up to 64 KiB may wait; 0 waits without limit.
    [[nodiscard]] std::uint32_t time_limit() const { return time_limit_ms_; }
    // Client connections only: stores the limit and gives true; an accepted connection keeps no
    // limit and gives false.
    [[nodiscard]] bool set_time_limit(std::uint32_t milliseconds);

    // Exactly n bytes, in pieces under the time limit. False on time-out, end or error (bytes
    // already moved are lost). Neither call looks at or changes the broken flag.
    [[nodiscard]] bool read_exact(void* buffer, std::size_t n);
    [[nodiscard]] bool write_all(const void* buffer, std::size_t n);

    // The socket, for a peer check.
    [[nodiscard]] const platform::FileDescriptor& socket() const { return socket_; }

private:
    platform::FileDescriptor socket_;  // the connected stream socket; empty once closed
    ConnectionSide side_;              // decides whether set_time_limit applies
    std::uint32_t time_limit_ms_ = 0;  // per-piece limit, 0 = none
    bool broken_ = false;              // a transfer failed; no further messages
};

}  // namespace zephrakon::core::ipc
