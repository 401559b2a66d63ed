#pragma once

#include <cstdint>

// Bind tests that tell whether a TCP port is free for this system's exclusive use. Stateless; safe
// on any thread. Each test opens and closes one short-lived socket.
namespace zephrakon::platform {

enum class PortProbe {
    free = 0,         // bound (and, on a loopback address, listened)
    taken = 1,        // the bind or listen failed for any other reason
    unavailable = 2,  // that kind of address doesn't exist here (EAFNOSUPPORT, EADDRNOTAVAIL)
    forbidden = 3,    // this user may not bind the port (EACCES: below ip_unprivileged_port_start)
};

enum class AddressFamily { ipv4, ipv6 };
enum class ProbeAddress { loopback, wildcard };

// One bind test: 127.0.0.1 / 0.0.0.0 or ::1 / :: (IPv6 only, not covering IPv4). SO_REUSEADDR is
// set so a connection lingering in TIME_WAIT doesn't count, while any listener on an overlapping
// address still makes the bind fail.
[[nodiscard]] PortProbe probe_port(AddressFamily family, ProbeAddress address, std::uint16_t port);

// True only when nothing on this computer listens on the port on any address of either family:
// IPv4 loopback and wildcard must be free, IPv6 loopback and wildcard must not be taken (a computer
// without IPv6 passes). A snapshot: the port can be taken right after.
[[nodiscard]] bool port_is_free(std::uint16_t port);

// True when this user may not bind the port at all, whoever else holds it: the kernel keeps ports
// below net.ipv4.ip_unprivileged_port_start for programs with the privilege to bind them.
[[nodiscard]] bool port_needs_privilege(std::uint16_t port);

// Whether ::1 can be bound at all (any port).
[[nodiscard]] bool ipv6_loopback_available();

}  // namespace zephrakon::platform
