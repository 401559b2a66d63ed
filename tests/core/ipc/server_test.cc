#include "core/ipc/server.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/ipc/channel_client.h"
#include "core/ipc/framing.h"
#include "tests/support/blocked_thread.h"
#include "tests/support/channel_pair.h"

namespace zephrakon::core::ipc {
namespace {

using namespace std::chrono_literals;

TEST(OpenChannelServer, SecondServerOfTheSameInstanceFindsItsTwin)
{
    auto instance = test::private_instance("twin");
    std::unique_ptr<Server> first;
    std::string error;
    ASSERT_EQ(open_channel_server(instance, first, error), ServerOpenOutcome::created) << error;
    // The twin answers connects only once it accepts; the backlog takes the probe meanwhile.
    std::unique_ptr<Server> second;
    EXPECT_EQ(open_channel_server(instance, second, error), ServerOpenOutcome::already_running);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(second);
    std::unique_ptr<Server> other;
    EXPECT_EQ(open_channel_server(test::private_instance("other"), other, error), ServerOpenOutcome::created);
}

TEST(OpenChannelServer, InvalidInstanceIsRefused)
{
    std::unique_ptr<Server> server;
    std::string error;
    EXPECT_EQ(open_channel_server("Bad Name", server, error), ServerOpenOutcome::failed);
    EXPECT_EQ(error, "invalid instance name");
}

TEST(ConnectChannel, NoServerGivesNothingWithoutText)
{
    std::string error = "stale";
    EXPECT_FALSE(connect_channel(test::private_instance("none"), error));
    EXPECT_EQ(error, "");
    EXPECT_FALSE(connect_channel("zephrakond_x", error));
    EXPECT_EQ(error, "invalid instance name");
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
    std::unique_ptr<Server> server;
    std::string error;
    ASSERT_EQ(open_channel_server(instance, server, error), ServerOpenOutcome::created);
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
    std::unique_ptr<Server> server;
    std::string error;
    ASSERT_EQ(open_channel_server(instance, server, error), ServerOpenOutcome::created);
    {
        auto gone = connect_channel(instance, error);
        ASSERT_TRUE(gone);
    }
    auto next = connect_channel(instance, error);
    ASSERT_TRUE(next);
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
