/*
 * Checks the port probes against real sockets that play another program's listener. Most tests let
 * listen_at bind a port, probe it while the descriptor is open, then close the descriptor and
 * expect the same port to be free. The port chosen by the kernel comes back through listen_at's
 * reference parameter, so it must be 0 beforehand unless a fixed port is wanted. What is expected
 * of low ports depends on the user running the test and on a kernel setting.
 */
#include "platform/net/port_probe.h"

#include <arpa/inet.h>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {
namespace {

// A listener of another "program" on one address; port 0 picks a free port.
FileDescriptor listen_at(AddressFamily family, ProbeAddress address, std::uint16_t& port, bool reuse_address = false)
{
    int domain = family == AddressFamily::ipv4 ? AF_INET : AF_INET6;
    FileDescriptor fd(::socket(domain, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return fd;
    int on = 1;
    // The option has to be set before bind, since that is when the kernel looks for conflicts.
    if (reuse_address)
        ::setsockopt(fd.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (family == AddressFamily::ipv4) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(port);
        where.sin_addr.s_addr = htonl(address == ProbeAddress::loopback ? INADDR_LOOPBACK : INADDR_ANY);
        if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
            return FileDescriptor();
    } else {
        ::setsockopt(fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        // With IPV6_V6ONLY set before the bind, the IPv6 wildcard does not cover IPv4 as well, so
        // the IPv6 rows prove that the IPv6 side is really probed.
        sockaddr_in6 where{};
        where.sin6_family = AF_INET6;
        where.sin6_port = htons(port);
        where.sin6_addr = address == ProbeAddress::loopback ? in6addr_loopback : in6addr_any;
        if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
            return FileDescriptor();
    }
    if (::listen(fd.get(), 4) != 0)
        return FileDescriptor();
    // Large enough for either family's address; which of the two it holds is decided by family
    // below.
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&bound), &length);
    // With port 0 the number exists only after the bind, so it is read back from the socket. It is
    // in network byte order: 8080 is 0x1F90, which a little-endian machine would read as 0x901F,
    // or 36895, without ntohs.
    port = ntohs(family == AddressFamily::ipv4 ? reinterpret_cast<sockaddr_in*>(&bound)->sin_port
                                               : reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    return fd;
}

TEST(PortIsFree, AListenerOnAnyAddressTakesThePort)
{
    struct Row {
        const char* name;
        AddressFamily family;
        ProbeAddress address;
    };
    const Row rows[] = {
        {"IPv4 loopback", AddressFamily::ipv4, ProbeAddress::loopback},
        {"IPv4 wildcard only", AddressFamily::ipv4, ProbeAddress::wildcard},
        {"IPv6 loopback only", AddressFamily::ipv6, ProbeAddress::loopback},
        {"IPv6 wildcard only", AddressFamily::ipv6, ProbeAddress::wildcard},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.family == AddressFamily::ipv6 && !ipv6_loopback_available())
            continue;
        // Reset for each row, so that every listener gets a port of its own choosing by the
        // kernel.
        std::uint16_t port = 0;
        FileDescriptor listener = listen_at(row.family, row.address, port);
        ASSERT_TRUE(listener);
        EXPECT_FALSE(port_is_free(port));
        listener.reset();
        EXPECT_TRUE(port_is_free(port));
    }
}

TEST(ProbePort, TellsTakenFromFree)
{
    std::uint16_t port = 0;
    FileDescriptor listener = listen_at(AddressFamily::ipv4, ProbeAddress::loopback, port);
    ASSERT_TRUE(listener);
    EXPECT_EQ(probe_port(AddressFamily::ipv4, ProbeAddress::loopback, port), PortProbe::taken);
    // The wildcard includes the loopback address, so a listener on loopback alone must block this
    // probe too.
    EXPECT_EQ(probe_port(AddressFamily::ipv4, ProbeAddress::wildcard, port), PortProbe::taken);
    listener.reset();
    EXPECT_EQ(probe_port(AddressFamily::ipv4, ProbeAddress::loopback, port), PortProbe::free);
}

// The lowest port this user may bind, as the kernel has it (root may bind any).
std::uint16_t first_unprivileged_port()
{
    // With 0 as the lowest port, the comparison with port 1 below finds no port kept back.
    if (::geteuid() == 0)
        return 0;
    std::ifstream sysctl("/proc/sys/net/ipv4/ip_unprivileged_port_start");
    // This value stays in place when the file cannot be opened, because the extraction then leaves
    // the variable alone.
    int first = 1024;
    sysctl >> first;
    return static_cast<std::uint16_t>(first);
}

TEST(ProbePort, TellsAPortKeptForPrivilegedProgramsFromATakenOne)
{
    std::uint16_t held = 0;
    FileDescriptor listener = listen_at(AddressFamily::ipv4, ProbeAddress::loopback, held);
    ASSERT_TRUE(listener);
    // Port 1 is kept when the first open port is above it: 1024 gives true, while 0 (root) or 1
    // gives false.
    const bool low_is_kept = first_unprivileged_port() > 1;
    const struct {
        const char* name;
        std::uint16_t port;
        bool needs_privilege;
    } rows[] = {
        {"port 1, below the first unprivileged port", 1, low_is_kept},
        {"a high port another program listens on", held, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(port_needs_privilege(row.port), row.needs_privilege);
        // Compares two yes/no answers, so it also fails if the held high port is reported as
        // forbidden instead of taken.
        EXPECT_EQ(probe_port(AddressFamily::ipv4, ProbeAddress::loopback, row.port) == PortProbe::forbidden,
                  row.needs_privilege);
        // When port 1 is not kept, it may be free or in use on this machine, so nothing is claimed
        // about it.
        if (row.needs_privilege || row.port == held) {
            EXPECT_FALSE(port_is_free(row.port));
        }
    }
}

TEST(ProbePort, AnEndedConnectionDoesNotHoldThePort)
{
    // A connection that one of the service's servers (which all set SO_REUSEADDR, as nginx does)
    // closed lingers in TIME_WAIT; the port can be bound again, so the probe must say free.
    std::uint16_t port = 0;
    // Linux lets a bind share a port with a connection in TIME_WAIT only if both sockets set
    // SO_REUSEADDR; the accepted socket inherits it from this listener.
    FileDescriptor listener = listen_at(AddressFamily::ipv4, ProbeAddress::loopback, port, true);
    ASSERT_TRUE(listener);
    FileDescriptor client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(port);
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client.get(), reinterpret_cast<sockaddr*>(&where), sizeof where), 0);
    FileDescriptor accepted(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
    ASSERT_TRUE(accepted);
    accepted.reset();  // the server side closes first and keeps TIME_WAIT
    // The read returns once the server's end has arrived, so the client surely closes second and
    // TIME_WAIT stays on the server's port.
    char byte;
    (void)::read(client.get(), &byte, 1);
    client.reset();
    // The listener has to go before the probe, or the port would be taken by it and not merely by
    // the ended connection.
    listener.reset();
    EXPECT_TRUE(port_is_free(port));
}

}  // namespace
}  // namespace zephrakon::platform
