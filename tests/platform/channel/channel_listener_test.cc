/*
 * Checks the listening end of a channel: binding a name, freeing it, accepting a client, stopping,
 * and sorting accept failures into lasting and passing ones. Each listener gets its name from
 * unique_name, so tests and parallel processes don't collide. Calls report in two layers: a result
 * that may hold an error, and inside it an outcome such as accepted, stopped or no_listener, which
 * is why the tests check the result before they read the outcome.
 */
#include "platform/channel/channel_listener.h"

#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/channel/channel_socket.h"
#include "platform/system_error.h"
#include "tests/support/blocked_thread.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;

std::string unique_name(const char* tag)
{
    // The pid keeps parallel test processes apart, the counter keeps calls within one process
    // apart.
    static int counter = 0;
    return std::string("zephrakon-platform-test-") + tag + "-" + std::to_string(::getpid()) + "-" +
        std::to_string(counter++);
}

ChannelListener listen_on(const std::string& name)
{
    auto listener = ChannelListener::create(name);
    if (!listener)
        throw std::runtime_error("can't listen: " + listener.error());
    return std::move(*listener);
}

TEST(ChannelListener, SecondBindOfTheSameNameIsAddressInUse)
{
    auto name = unique_name("twice");
    auto first = listen_on(name);
    auto second = ChannelListener::create(name);
    ASSERT_FALSE(second);
    // The cause compares equal to the portable std::errc value and also carries the raw errno, so
    // callers can test either.
    EXPECT_EQ(second.refusal().cause, std::errc::address_in_use);
    EXPECT_EQ(second.refusal().cause.value(), EADDRINUSE);
    EXPECT_EQ(second.error(), "bind: Address already in use");
    // Another name is free.
    auto other = ChannelListener::create(name + "-b");
    EXPECT_TRUE(other) << other.error();
}

TEST(ChannelListener, NameIsFreeAgainOnceTheListenerIsGone)
{
    auto name = unique_name("again");
    {
        // The inner block ends the first listener's life before the name is bound again.
        auto first = listen_on(name);
    }
    auto again = ChannelListener::create(name);
    EXPECT_TRUE(again) << again.error();
}

TEST(ChannelListener, TooLongOrEmptyNameFails)
{
    // On Linux a Unix socket address has 108 bytes for its name, so 108 characters leave no room
    // for a null byte before or after them.
    for (const std::string& name : {std::string(108, 'a'), std::string()}) {
        SCOPED_TRACE(name.size());
        auto listener = ChannelListener::create(name);
        ASSERT_FALSE(listener);
        // A bad name must not look like a taken one, which a caller could read as another instance
        // already running.
        EXPECT_NE(listener.refusal().cause, std::errc::address_in_use);
    }
}

TEST(ChannelListener, AcceptsAClientAndSeesItsUser)
{
    auto name = unique_name("accept");
    auto listener = listen_on(name);
    FileDescriptor client;
    // Connecting before accept works in one thread because the kernel queues the connection until
    // it is accepted.
    auto connected = connect_channel_socket(name, 2000ms, client);
    ASSERT_TRUE(connected) << connected.error();
    ASSERT_EQ(*connected, ConnectOutcome::connected);
    FileDescriptor served;
    auto accepted = listener.accept(served);
    ASSERT_TRUE(accepted) << accepted.error();
    ASSERT_EQ(*accepted, AcceptOutcome::accepted);
    EXPECT_EQ(peer_user_id(served), current_user_id());
    EXPECT_EQ(peer_user_id(client), current_user_id());
}

TEST(ChannelListener, StopWakesAPendingAcceptAndStaysStopped)
{
    auto listener = listen_on(unique_name("stop"));
    // A plain optional is enough: the thread writes it, and it is read only after join. An accept
    // that fails leaves it empty, which the comparison below reports.
    std::optional<AcceptOutcome> seen;
    std::atomic<int> acceptor_id = 0;
    std::thread acceptor([&] {
        FileDescriptor client;
        acceptor_id = test::current_thread_id();
        if (auto accepted = listener.accept(client))
            seen = *accepted;
    });
    // Without this wait stop() could run before accept() is entered, and the wake-up of a pending
    // call would go untested.
    EXPECT_TRUE(test::wait_until_blocked(acceptor_id, 10s));
    listener.stop();
    acceptor.join();
    EXPECT_EQ(seen, AcceptOutcome::stopped);
    // A second stop does no harm, and an accept begun after it returns stopped instead of waiting
    // for a client.
    listener.stop();
    FileDescriptor client;
    auto again = listener.accept(client);
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(*again, AcceptOutcome::stopped);
}

TEST(ConnectChannelSocket, NothingListeningIsNoListener)
{
    FileDescriptor client;
    auto outcome = connect_channel_socket(unique_name("nobody"), 2000ms, client);
    ASSERT_TRUE(outcome) << outcome.error();
    // A missing listener is an outcome and not an error, so the result itself holds a value and
    // the descriptor stays invalid.
    EXPECT_EQ(*outcome, ConnectOutcome::no_listener);
    EXPECT_FALSE(client.valid());
}

// Only a shortage that lasts until something is freed is worth a pause; after any other failure
// the next client is taken at once.
TEST(AcceptFailureLasts, OnlyWhenDescriptorsOrMemoryRanOut)
{
    struct Row {
        const char* name;
        int errno_value;
        bool lasts;
    };
    const Row rows[] = {
        {"this process's descriptors", EMFILE, true},
        {"the system's descriptors", ENFILE, true},
        {"socket buffers", ENOBUFS, true},
        {"memory", ENOMEM, true},
        {"a client that left", ECONNABORTED, false},
        {"an interrupted call", EINTR, false},
        {"a protocol error passed on", EPROTO, false},
        {"a refusal by a security module", EPERM, false},
        {"a network that went down", ENETDOWN, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(accept_failure_lasts(SystemError::from_errno("accept4", row.errno_value).failure()), row.lasts);
    }
    // A failure that carries no errno counts as passing, so it causes no pause.
    EXPECT_FALSE(accept_failure_lasts(base::failed("no errno")));
}

}  // namespace
}  // namespace zephrakon::platform
