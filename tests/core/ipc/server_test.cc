#include "core/ipc/server.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/ipc/channel_client.h"
#include "core/ipc/framing.h"
#include "tests/support/blocked_thread.h"
#include "tests/support/channel_pair.h"
#include "tests/support/refusal_kept.h"

namespace zephrakon::core::ipc {
namespace {

using namespace std::chrono_literals;

TEST(OpenChannelServer, SecondServerOfTheSameInstanceFindsItsTwin)
{
    auto instance = test::private_instance("twin");
    const auto first = open_channel_server(instance);
    ASSERT_TRUE(first) << first.error();
    ASSERT_TRUE(*first);
    // The twin answers connects only once it accepts; the backlog takes the probe meanwhile.
    const auto second = open_channel_server(instance);
    ASSERT_TRUE(second) << second.error();
    EXPECT_FALSE(*second);
    const auto other = open_channel_server(test::private_instance("other"));
    ASSERT_TRUE(other) << other.error();
    EXPECT_TRUE(*other);
}

TEST(OpenChannelServer, InvalidInstanceIsRefused)
{
    const auto server = open_channel_server("Bad Name");
    ASSERT_FALSE(server);
    EXPECT_EQ(server.error(), "invalid instance name");
}

TEST(ConnectChannel, NoServerGivesNothingWithoutText)
{
    const auto none = connect_channel(test::private_instance("none"));
    ASSERT_TRUE(none) << none.error();
    EXPECT_FALSE(*none);
    const auto bad = connect_channel("zephrakond_x");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "invalid instance name");
}

TEST(ConnectChannel, ClientConnectionIsFreshAndTimed)
{
    auto pair = test::make_channel_pair();
    EXPECT_EQ(pair.client.side(), ConnectionSide::client);
    EXPECT_EQ(pair.client.time_limit(), 0u);
    EXPECT_FALSE(pair.client.broken());
    EXPECT_EQ(pair.served.side(), ConnectionSide::accepted);
}

TEST(AcceptChannelClient, StopWakesThePendingAcceptForGood)
{
    auto instance = test::private_instance("stop");
    auto opened = open_channel_server(instance);
    ASSERT_TRUE(opened && *opened) << (opened ? "already running" : opened.error());
    std::unique_ptr<Server> server = std::move(*opened);
    std::optional<Connection> accepted;
    bool returned = false;
    std::atomic<int> acceptor_id = 0;
    std::thread acceptor([&] {
        acceptor_id = test::current_thread_id();
        accepted = accept_channel_client(*server);
        returned = true;
    });
    EXPECT_TRUE(test::wait_until_blocked(acceptor_id, 10s));
    server->stop();
    acceptor.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(accepted);
    server->stop();
    EXPECT_TRUE(server->stopped());
    EXPECT_FALSE(accept_channel_client(*server));
}

TEST(AcceptChannelClient, AClientThatLeftEarlyDoesNotHoldUpTheNext)
{
    auto instance = test::private_instance("early");
    auto opened = open_channel_server(instance);
    ASSERT_TRUE(opened && *opened) << (opened ? "already running" : opened.error());
    std::unique_ptr<Server> server = std::move(*opened);
    std::string error;
    {
        auto gone = test::kept(connect_channel(instance), error);
        ASSERT_TRUE(gone) << error;
    }
    auto next = test::kept(connect_channel(instance), error);
    ASSERT_TRUE(next) << error;
    ASSERT_TRUE(write_message(*next, "hello"));
    // The first accepted connection may be the one that left; it reads nothing.
    for (int i = 0; i < 2; ++i) {
        auto served = accept_channel_client(*server);
        ASSERT_TRUE(served);
        if (auto text = read_message(*served)) {
            EXPECT_EQ(*text, "hello");
            return;
        }
    }
    ADD_FAILURE() << "the second client was not served";
}

}  // namespace
}  // namespace zephrakon::core::ipc
