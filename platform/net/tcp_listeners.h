#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Who listens on which TCP port, from the kernel's tables (/proc/net/tcp and /proc/net/tcp6) and
// the socket descriptors under /proc/<pid>/fd. Only processes this user may look into are seen.
// Every call reads the tables afresh; safe on any thread.
namespace zephrakon::platform {

// The program that holds a port.
struct PortOwner {
    std::uint32_t pid = 0;  // the owning process, never 0
    std::string program;    // its program file's name (such as "nginx"); empty when it can't be read
};

// The first listener on the port, IPv4 table first, whose process can be found. No value when no
// listener is there or none of them belongs to a process this user can see.
[[nodiscard]] std::optional<PortOwner> port_owner(std::uint16_t port);

// Who holds the TCP listeners on a port, on any address of either family.
enum class ListenerHolder {
    none,          // nothing listens there
    this_user,     // every listener there is a socket this process's user made
    another_user,  // at least one is another user's, or the kernel's socket tables can't be read
};

// From the kernel's socket diagnostics (netlink), which list only listeners; cheap enough for
// every relayed connection. A snapshot: the port can change hands right after.
[[nodiscard]] ListenerHolder port_listener_holder(std::uint16_t port);

// The last component of the process's program file (/proc/<pid>/exe); empty when it can't be read.
[[nodiscard]] std::string process_program_name(std::uint32_t pid);

// The process's listening endpoints that can be reached from beyond this computer, for a message:
// IPv4 ones outside 127.0.0.0/8 as "<dotted address>:<port>", then IPv6 ones other than ::1 as
// "[ipv6]:<port>", each in table order.
[[nodiscard]] std::vector<std::string> non_loopback_listeners(std::uint32_t pid);

}  // namespace zephrakon::platform
