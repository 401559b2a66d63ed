/*
 * Checks the lookup of a port's owner, of a process's name and of listeners reachable from
 * outside, using sockets that the test process opens itself. The expected owner is therefore
 * getpid() and the expected name comes from /proc/self/exe. Each descriptor must stay open while
 * its port is looked up, as closing it removes the listener.
 */
#include "platform/net/tcp_listeners.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {
namespace {

// The address must point to an in_addr or in6_addr that matches the family, in network byte order.
// A port of 0 is replaced by the one the kernel chose; on failure the port is left alone and an
// empty descriptor is returned.
FileDescriptor listen_on(int family, const void* address, std::uint16_t& port)
{
    FileDescriptor fd(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
    int on = 1;
    sockaddr_storage where{};
    socklen_t length;
    if (family == AF_INET) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&where);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        std::memcpy(&v4->sin_addr, address, 4);
        length = sizeof(sockaddr_in);
    } else {
        ::setsockopt(fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&where);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        std::memcpy(&v6->sin6_addr, address, 16);
        length = sizeof(sockaddr_in6);
    }
    // The descriptor is tested first, so a family the machine does not support ends here and the
    // caller can skip its test.
    if (!fd || ::bind(fd.get(), reinterpret_cast<sockaddr*>(&where), length) != 0 || ::listen(fd.get(), 4) != 0)
        return FileDescriptor();
    // getsockname reads this as the room available and overwrites it with the size used, so it is
    // set back to the whole buffer.
    length = sizeof where;
    ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&where), &length);
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&where)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&where)->sin6_port);
    return fd;
}

// readlink adds no terminating zero, so the text is built from the returned length, with a failure
// (-1) treated as 0. The name starts after the last slash: "/tmp/build/net_test" has it at index
// 10, so the name starts at 11. With no slash, npos + 1 wraps to 0 and the whole text is kept.
std::string own_program_name()
{
    char target[4096];
    ssize_t length = ::readlink("/proc/self/exe", target, sizeof target);
    std::string path(target, static_cast<std::size_t>(length > 0 ? length : 0));
    return path.substr(path.find_last_of('/') + 1);
}

TEST(PortOwner, FindsTheListenerThisTestOpened)
{
    in_addr loopback{htonl(INADDR_LOOPBACK)};
    std::uint16_t port = 0;
    FileDescriptor listener = listen_on(AF_INET, &loopback, port);
    ASSERT_TRUE(listener);
    auto owner = port_owner(port);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->pid, static_cast<std::uint32_t>(::getpid()));
    EXPECT_EQ(owner->program, own_program_name());
    EXPECT_EQ(process_program_name(static_cast<std::uint32_t>(::getpid())), own_program_name());

    listener.reset();
    // The same port has no owner once the listener is closed, so the earlier match did come from
    // this socket.
    EXPECT_EQ(port_owner(port), std::nullopt);
}

TEST(PortOwner, FindsAnIpv6Listener)
{
    std::uint16_t port = 0;
    FileDescriptor listener = listen_on(AF_INET6, &in6addr_loopback, port);
    if (!listener)
        GTEST_SKIP() << "no IPv6 loopback here";
    auto owner = port_owner(port);
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->pid, static_cast<std::uint32_t>(::getpid()));
}

TEST(ProcessProgramName, IsEmptyForAProcessThatIsGone)
{
    // Linux process ids stop at 4194304, far below this number, so no running process can have it.
    EXPECT_EQ(process_program_name(0x7FFFFFF0u), "");
}

TEST(NonLoopbackListeners, NamesOnlyEndpointsReachableFromOutside)
{
    auto pid = static_cast<std::uint32_t>(::getpid());
    in_addr loopback{htonl(INADDR_LOOPBACK)};
    in_addr any{htonl(INADDR_ANY)};
    std::uint16_t local_port = 0;
    std::uint16_t open_port = 0;
    std::uint16_t local6_port = 0;
    std::uint16_t open6_port = 0;
    FileDescriptor local = listen_on(AF_INET, &loopback, local_port);
    ASSERT_TRUE(local);
    FileDescriptor local6 = listen_on(AF_INET6, &in6addr_loopback, local6_port);
    // A baseline, as the process may already hold listeners of its own; the loopback sockets are
    // opened before it so that they would show up here if they were wrongly listed.
    auto before = non_loopback_listeners(pid);
    for (const std::string& endpoint : before) {
        EXPECT_NE(endpoint, "127.0.0.1:" + std::to_string(local_port));
        // IPv6 endpoints are listed with the fixed text "[ipv6]" in place of the address, so only
        // the port tells them apart.
        EXPECT_NE(endpoint, "[ipv6]:" + std::to_string(local6_port));
    }

    FileDescriptor open = listen_on(AF_INET, &any, open_port);
    ASSERT_TRUE(open);
    FileDescriptor open6 = listen_on(AF_INET6, &in6addr_any, open6_port);
    auto after = non_loopback_listeners(pid);
    EXPECT_NE(std::find(after.begin(), after.end(), "0.0.0.0:" + std::to_string(open_port)), after.end());
    if (open6) {
        EXPECT_NE(std::find(after.begin(), after.end(), "[ipv6]:" + std::to_string(open6_port)), after.end());
    }
    // The growth is exact: one entry for the IPv4 wildcard and one more if the IPv6 socket could
    // be opened, so a duplicate entry would fail too.
    EXPECT_EQ(after.size(), before.size() + (open6 ? 2u : 1u));
}

}  // namespace
}  // namespace zephrakon::platform
