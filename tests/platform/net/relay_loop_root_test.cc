// A port another user listens on (root plays that user): the relay loop, run by the test user,
// hands the client back as foreign, and that listener never sees a connection, let alone a byte of
// the request.
#include "platform/net/relay_loop.h"

#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/net/loopback_sockets.h"
#include "platform/net/tcp_listeners.h"
#include "tests/support/other_user.h"
#include "tests/support/wait_until.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;

// As the test user: a request relayed to `port`, and what became of it.
std::string relay_to(std::uint16_t port)
{
    std::mutex mutex;
    std::string outcome;
    RelayHooks hooks;
    hooks.activity = [] {};
    hooks.closed = [] {};
    hooks.unreachable = [&](FileDescriptor, std::uint16_t to, bool foreign) {
        std::lock_guard lock(mutex);
        outcome = "handed back for " + std::to_string(to) + (foreign ? " (another user's)" : " (refused)");
    };
    auto loop = RelayLoop::start(std::move(hooks));
    auto front = listen_on_port(0);
    if (!loop || !front)
        return "no loop";
    std::optional<FileDescriptor> client = connect_loopback((*front)->port);
    std::optional<FileDescriptor> accepted = client ? accept_connection(**front) : std::nullopt;
    if (!accepted)
        return "no client";
    const std::string request = "GET /private HTTP/1.0\r\nCookie: session=secret\r\n\r\n";
    (void)::send(client->get(), request.data(), request.size(), MSG_NOSIGNAL);
    (*loop)->connect_and_relay(std::move(*accepted), port, IpFamily::v4);
    const bool ended = test::wait_until(
        [&] {
            std::lock_guard lock(mutex);
            return !outcome.empty();
        },
        10s);
    std::string holder = port_listener_holder(port) == ListenerHolder::another_user ? "another user" : "not foreign";
    return (ended ? outcome : "relayed") + "; holder: " + holder;
}

TEST(RelayLoopAcrossUsers, AnotherUsersListenerGetsNoConnectionAndTheClientIsHandedBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    const auto user = test::test_user();
    if (!user)
        GTEST_SKIP() << "no test user";
    auto other = listen_on_port(0);
    ASSERT_TRUE(other) << other.error();
    const std::uint16_t port = (*other)->port;

    const auto report = test::run_as_user(*user, [&] { return relay_to(port); });
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, "handed back for " + std::to_string(port) + " (another user's); holder: another user");
    EXPECT_FALSE(accept_waiting_connection(**other)) << "the other user's listener was connected to";
}

}  // namespace
}  // namespace zephrakon::platform
