#include "platform/channel/channel_listener.h"

#include <atomic>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/channel/channel_socket.h"
#include "tests/support/blocked_thread.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;

std::string unique_name(const char* tag)
{
    static int counter = 0;
    return std::string("zephrakon-platform-test-") + tag + "-" + std::to_string(::getpid()) + "-" +
        std::to_string(counter++);
}

ChannelListener listen_on(const std::string& name)
{
    ListenOutcome outcome;
    SystemError error;
    auto listener = ChannelListener::create(name, outcome, error);
    if (!listener)
        throw std::runtime_error("can't listen: " + error.text());
    return std::move(*listener);
}

TEST(ChannelListener, SecondBindOfTheSameNameIsAddressInUse)
{
    auto name = unique_name("twice");
    auto first = listen_on(name);
    ListenOutcome outcome;
    SystemError error;
    EXPECT_FALSE(ChannelListener::create(name, outcome, error));
    EXPECT_EQ(outcome, ListenOutcome::address_in_use);
    EXPECT_EQ(error.code.value(), EADDRINUSE);
    EXPECT_EQ(error.text(), "bind: Address already in use");
    // Another name is free.
    EXPECT_TRUE(ChannelListener::create(name + "-b", outcome, error));
    EXPECT_EQ(outcome, ListenOutcome::listening);
}

TEST(ChannelListener, NameIsFreeAgainOnceTheListenerIsGone)
{
    auto name = unique_name("again");
    {
        auto first = listen_on(name);
    }
    ListenOutcome outcome;
    SystemError error;
    EXPECT_TRUE(ChannelListener::create(name, outcome, error)) << error.text();
}

TEST(ChannelListener, TooLongOrEmptyNameFails)
{
    ListenOutcome outcome;
    SystemError error;
    EXPECT_FALSE(ChannelListener::create(std::string(108, 'a'), outcome, error));
    EXPECT_EQ(outcome, ListenOutcome::failed);
    EXPECT_FALSE(ChannelListener::create("", outcome, error));
    EXPECT_EQ(outcome, ListenOutcome::failed);
}

TEST(ChannelListener, AcceptsAClientAndSeesItsUser)
{
    auto name = unique_name("accept");
    auto listener = listen_on(name);
    FileDescriptor client;
    SystemError error;
    ASSERT_EQ(connect_channel_socket(name, 2000ms, client, error), ConnectOutcome::connected) << error.text();
    FileDescriptor served;
    ASSERT_EQ(listener.accept(served, error), AcceptOutcome::accepted);
    EXPECT_EQ(peer_user_id(served), current_user_id());
    EXPECT_EQ(peer_user_id(client), current_user_id());
}

TEST(ChannelListener, StopWakesAPendingAcceptAndStaysStopped)
{
    auto listener = listen_on(unique_name("stop"));
    AcceptOutcome seen = AcceptOutcome::retry;
    std::atomic<int> acceptor_id = 0;
    std::thread acceptor([&] {
        FileDescriptor client;
        SystemError error;
        acceptor_id = test::current_thread_id();
        seen = listener.accept(client, error);
    });
    EXPECT_TRUE(test::wait_until_blocked(acceptor_id, 10s));
    listener.stop();
    acceptor.join();
    EXPECT_EQ(seen, AcceptOutcome::stopped);
    listener.stop();
    FileDescriptor client;
    SystemError error;
    EXPECT_EQ(listener.accept(client, error), AcceptOutcome::stopped);
}

TEST(ConnectChannelSocket, NothingListeningIsNoListener)
{
    FileDescriptor client;
    SystemError error;
    EXPECT_EQ(connect_channel_socket(unique_name("nobody"), 2000ms, client, error), ConnectOutcome::no_listener);
    EXPECT_FALSE(client.valid());
}

}  // namespace
}  // namespace zephrakon::platform
