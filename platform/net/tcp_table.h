#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The kernel's TCP socket tables, /proc/net/tcp and /proc/net/tcp6, in their order. Every read
// is a fresh snapshot; an unreadable table gives no rows.
namespace zephrakon::platform {

enum class TcpTable { ipv4, ipv6 };

struct TcpTableRow {
    bool ipv6 = false;
    std::array<std::uint8_t, 16> local_address{};  // network order; IPv4 uses the first 4 bytes
    std::uint16_t local_port = 0;
    unsigned state = 0;       // the kernel's TCP state: 6 TIME_WAIT, 7 CLOSE, 10 LISTEN, ...
    std::uint64_t inode = 0;  // the socket's inode, as /proc/<pid>/fd shows it ("socket:[N]")
};

inline constexpr unsigned TcpTimeWait = 6;
inline constexpr unsigned TcpClose = 7;
inline constexpr unsigned TcpListen = 10;

[[nodiscard]] std::vector<TcpTableRow> read_tcp_table(TcpTable table);

}  // namespace zephrakon::platform
