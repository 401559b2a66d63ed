/*
 * Checks reading and writing whole blocks over a connected channel socket. connected_pair builds
 * both ends through a short-lived listener, and the tests then move data, let the time limit run
 * out, close one end or shut it down under a blocked reader. A transfer succeeds only when the
 * full length has moved; a part followed by a timeout or the peer's end is a failure. A time limit
 * of 0ms means waiting without limit, which the blocked reader and the large transfer depend on.
 */
#include "platform/channel/channel_socket.h"

#include <atomic>
#include <numeric>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/channel/channel_listener.h"
#include "tests/support/blocked_thread.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;

// A connected client and served socket over a fresh listener.
struct Pair {
    FileDescriptor client;
    FileDescriptor served;
};

Pair connected_pair()
{
    static int counter = 0;
    std::string name = "zephrakon-platform-socket-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // The listener lives only in this function. Sockets already connected keep working after it is
    // gone.
    auto listener = ChannelListener::create(name);
    if (!listener)
        throw std::runtime_error("can't listen: " + listener.error());
    Pair pair;
    // The connection waits in the listener's queue until the accept below, so no second thread is
    // needed.
    const auto connected = connect_channel_socket(name, 2000ms, pair.client);
    if (!connected || *connected != ConnectOutcome::connected)
        throw std::runtime_error("can't connect");
    const auto accepted = listener->accept(pair.served);
    if (!accepted || *accepted != AcceptOutcome::accepted)
        throw std::runtime_error("can't connect");
    return pair;
}

TEST(ChannelTransfer, MovesMoreThanOnePieceInBothDirections)
{
    auto pair = connected_pair();
    // Several pieces, more than the socket buffers hold, so the writer has to wait for the reader.
    std::vector<unsigned char> sent(3 * ChannelPieceBytes + 123);
    // The values wrap after 255, so byte 256 is 0 again; a lost or repeated byte shifts the
    // pattern and the comparison fails.
    std::iota(sent.begin(), sent.end(), 0);
    std::vector<unsigned char> received(sent.size());
    bool wrote = false;
    // The writer needs its own thread: in one thread it would wait forever for a reader that never
    // gets its turn.
    std::thread writer([&] { wrote = channel_write(pair.client, sent.data(), sent.size(), 0ms); });
    EXPECT_TRUE(channel_read(pair.served, received.data(), received.size(), 0ms));
    // The join also makes the writer's result visible here, since wrote is no atomic.
    writer.join();
    EXPECT_TRUE(wrote);
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(channel_write(pair.served, "ok", 2, 1000ms));
    char back[2] = {};
    EXPECT_TRUE(channel_read(pair.client, back, 2, 1000ms));
    EXPECT_EQ(std::string(back, 2), "ok");
}

TEST(ChannelTransfer, ZeroLengthSucceedsWithoutWaiting)
{
    auto pair = connected_pair();
    char byte = 0;
    // Nothing was sent and 0ms sets no limit, so a read that waited here would never return.
    EXPECT_TRUE(channel_read(pair.served, &byte, 0, 0ms));
    EXPECT_TRUE(channel_write(pair.served, &byte, 0, 0ms));
}

TEST(ChannelTransfer, ReadFailsWhenTheTimeLimitRunsOut)
{
    auto pair = connected_pair();
    ASSERT_TRUE(channel_write(pair.served, "ab", 2, 0ms));
    char buffer[4] = {};
    // Two of four bytes came: the read waits for the rest and gives up.
    EXPECT_FALSE(channel_read(pair.client, buffer, 4, 50ms));
}

TEST(ChannelTransfer, PeerEndFailsReadAndWrite)
{
    auto pair = connected_pair();
    ASSERT_TRUE(channel_write(pair.served, "abc", 3, 0ms));
    // Closing this end leaves the three bytes sent readable for the client; the end shows only
    // after them.
    pair.served.reset();
    char buffer[8] = {};
    // A short read: three bytes, then the end.
    EXPECT_FALSE(channel_read(pair.client, buffer, 8, 0ms));
    std::vector<char> big(4 * ChannelPieceBytes, 'x');
    // No SIGPIPE: the write just fails.
    EXPECT_FALSE(channel_write(pair.client, big.data(), big.size(), 0ms));
}

TEST(ChannelTransfer, ShutDownWakesABlockedReader)
{
    auto pair = connected_pair();
    bool read_ok = true;
    std::atomic<int> reader_id = 0;
    std::thread reader([&] {
        char byte;
        reader_id = test::current_thread_id();
        read_ok = channel_read(pair.served, &byte, 1, 0ms);
    });
    // The reader has to be inside its read before the shutdown, otherwise the test would only show
    // that a read on a socket already shut down fails.
    EXPECT_TRUE(test::wait_until_blocked(reader_id, 10s));
    // Shutting down leaves the descriptor open, so its number can't be reused while the reader is
    // still in its call.
    shut_down_channel_socket(pair.served);
    reader.join();
    EXPECT_FALSE(read_ok);
}

}  // namespace
}  // namespace zephrakon::platform
