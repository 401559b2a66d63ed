/*
 * Finds out whether a port can be bound by binding it and sorting the errno of a failure into the
 * PortProbe kinds. The other functions are questions put to probe_port, differing in the address
 * they try and the results they accept. The probe socket closes on return, so the port isn't
 * reserved for the caller.
 */
#include "platform/net/port_probe.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>

#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {
namespace {

// Unknown errors count as taken, so a failure that has nothing to do with the port, such as
// running out of descriptors, never reads as free.
PortProbe failure_kind(int code)
{
    if (code == EACCES)
        return PortProbe::forbidden;
    return code == EAFNOSUPPORT || code == EADDRNOTAVAIL ? PortProbe::unavailable : PortProbe::taken;
}

}  // namespace

PortProbe probe_port(AddressFamily family, ProbeAddress address, std::uint16_t port)
{
    int domain = family == AddressFamily::ipv4 ? AF_INET : AF_INET6;
    FileDescriptor socket_fd(::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP));
    if (!socket_fd)
        return failure_kind(errno);
    int on = 1;
    ::setsockopt(socket_fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);

    int bound;
    if (family == AddressFamily::ipv4) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(port);
        where.sin_addr.s_addr = htonl(address == ProbeAddress::loopback ? INADDR_LOOPBACK : INADDR_ANY);
        bound = ::bind(socket_fd.get(), reinterpret_cast<const sockaddr*>(&where), sizeof where);
    } else {
        ::setsockopt(socket_fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        sockaddr_in6 where{};
        where.sin6_family = AF_INET6;
        where.sin6_port = htons(port);
        where.sin6_addr = address == ProbeAddress::loopback ? in6addr_loopback : in6addr_any;
        bound = ::bind(socket_fd.get(), reinterpret_cast<const sockaddr*>(&where), sizeof where);
    }
    if (bound != 0)
        return failure_kind(errno);
    // Listening can fail even though the bind passed, because SO_REUSEADDR relaxes the bind. The
    // wildcard probe stops at the bind, so it never opens the port to other computers.
    if (address == ProbeAddress::loopback && ::listen(socket_fd.get(), 1) != 0)
        return PortProbe::taken;
    return PortProbe::free;
}

bool port_is_free(std::uint16_t port)
{
    // IPv4 must be free, while IPv6 just must not be taken: without IPv6 the results are free,
    // free, unavailable, unavailable, and the answer is true.
    return probe_port(AddressFamily::ipv4, ProbeAddress::loopback, port) == PortProbe::free &&
        probe_port(AddressFamily::ipv4, ProbeAddress::wildcard, port) == PortProbe::free &&
        probe_port(AddressFamily::ipv6, ProbeAddress::loopback, port) != PortProbe::taken &&
        probe_port(AddressFamily::ipv6, ProbeAddress::wildcard, port) != PortProbe::taken;
}

bool port_needs_privilege(std::uint16_t port)
{
    // The kernel checks the privilege before it looks for a clash, so a low port gives EACCES even
    // while another program holds it.
    return probe_port(AddressFamily::ipv4, ProbeAddress::loopback, port) == PortProbe::forbidden;
}

bool ipv6_loopback_available()
{
    // Port 0 lets the system pick a free port, so no listener can spoil the answer.
    return probe_port(AddressFamily::ipv6, ProbeAddress::loopback, 0) == PortProbe::free;
}

}  // namespace zephrakon::platform
