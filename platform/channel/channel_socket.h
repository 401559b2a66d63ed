#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"

// The per-user channel between the service and its clients: a stream socket in the abstract Unix
// namespace (local only; the name vanishes with the process that bound it). Every descriptor made
// here is close-on-exec and non-blocking; waits are poll() with a time limit. EINTR is retried.
namespace zephrakon::platform {

// The effective user id of this process; the channel's name and every peer check use it.
[[nodiscard]] std::uint32_t current_user_id();

// The effective user id of the process at the other end of a connected channel socket, from
// SO_PEERCRED as the kernel recorded it at connect time. No value when it can't be read.
[[nodiscard]] std::optional<std::uint32_t> peer_user_id(const FileDescriptor& socket);

enum class ConnectOutcome {
    connected,    // the socket is connected to the listener
    no_listener,  // nothing listens under the name (ECONNREFUSED / ENOENT)
    busy,         // the listener's backlog stayed full for the whole wait (EAGAIN)
};

// Connects to the abstract socket `name` (without the leading NUL; at most 107 bytes). A full
// backlog is waited for up to `busy_wait` before the outcome is busy. The returned descriptor is
// non-blocking. Any other failure is refused with the call and its reason.
[[nodiscard]] base::Result<ConnectOutcome> connect_channel_socket(std::string_view name,
                                                                  std::chrono::milliseconds busy_wait,
                                                                  FileDescriptor& socket);

// Largest piece moved by one transfer call; each piece has its own time limit.
inline constexpr std::size_t ChannelPieceBytes = 65536;

// Both move exactly `length` bytes in pieces of at most ChannelPieceBytes. Each piece may wait up
// to `piece_limit` (zero waits without limit) for the socket to become ready. False when a piece
// times out, the peer closed its end (a transfer of 0 bytes), or the call fails; bytes already
// moved are then lost to the caller. Writes never raise SIGPIPE. A length of 0 succeeds at once.
[[nodiscard]] bool channel_read(const FileDescriptor& socket, void* buffer, std::size_t length,
                                std::chrono::milliseconds piece_limit);
[[nodiscard]] bool channel_write(const FileDescriptor& socket, const void* buffer, std::size_t length,
                                 std::chrono::milliseconds piece_limit);

// Shuts both directions of a connected socket down, so a thread blocked on it wakes and its peer
// sees the end. The descriptor stays open.
void shut_down_channel_socket(const FileDescriptor& socket);

// Ends this side's writing only: the peer reads what was sent, then the end, and may still answer.
void shut_down_channel_writes(const FileDescriptor& socket);

}  // namespace zephrakon::platform
