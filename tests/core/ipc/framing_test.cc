#include "core/ipc/framing.h"

#include <array>
#include <sys/socket.h>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/channel_pair.h"

namespace zephrakon::core::ipc {
namespace {

// Writes a raw length header, as a faulty or hostile peer would.
void write_header(Connection& connection, std::uint32_t length)
{
    std::array<unsigned char, 4> header{static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                        static_cast<unsigned char>(length >> 16),
                                        static_cast<unsigned char>(length >> 24)};
    ASSERT_TRUE(connection.write_all(header.data(), header.size()));
}

TEST(Framing, MessagesArriveWholeAndInOrder)
{
    auto pair = test::make_channel_pair();
    ASSERT_TRUE(write_message(pair.client, "{\"id\":1}"));
    ASSERT_TRUE(write_message(pair.client, ""));
    ASSERT_TRUE(write_message(pair.client, "second"));
    EXPECT_EQ(read_message(pair.served), "{\"id\":1}");
    EXPECT_EQ(read_message(pair.served), "");
    EXPECT_EQ(read_message(pair.served), "second");
}

TEST(Framing, LengthIsLittleEndian)
{
    auto pair = test::make_channel_pair();
    write_header(pair.client, 3);
    ASSERT_TRUE(pair.client.write_all("abc", 3));
    EXPECT_EQ(read_message(pair.served), "abc");
    ASSERT_TRUE(write_message(pair.served, std::string(258, 'z')));
    std::array<unsigned char, 4> header{};
    ASSERT_TRUE(pair.client.read_exact(header.data(), 4));
    EXPECT_EQ(header, (std::array<unsigned char, 4>{2, 1, 0, 0}));
}

TEST(Framing, AMessageLeavesInOneWrite)
{
    // A socket that keeps each write a record of its own: one receive takes exactly one write.
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends), 0);
    platform::FileDescriptor reader(ends[1]);
    Connection writer(platform::FileDescriptor(ends[0]), ConnectionSide::accepted);
    ASSERT_TRUE(write_message(writer, "{\"id\":7}"));
    std::array<char, 64> record{};
    const ssize_t received = ::recv(reader.get(), record.data(), record.size(), 0);
    EXPECT_EQ(std::string(record.data(), received > 0 ? static_cast<std::size_t>(received) : 0),
              std::string("\x08\0\0\0{\"id\":7}", 12));
}

TEST(Framing, LargestMessageIsAcceptedAndOneByteMoreIsNotSent)
{
    auto pair = test::make_channel_pair();
    std::string largest(MaxMessageBytes, 'x');
    std::thread writer([&] {
        EXPECT_TRUE(write_message(pair.client, largest));
        // Refused before anything is written; the connection still carries a short message.
        EXPECT_FALSE(write_message(pair.client, largest + "y"));
        EXPECT_FALSE(pair.client.broken());
        EXPECT_TRUE(write_message(pair.client, "after"));
    });
    auto first = read_message(pair.served);
    writer.join();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), MaxMessageBytes);
    EXPECT_EQ(read_message(pair.served), "after");
}

TEST(Framing, OverlongLengthBreaksTheConnectionWithoutReadingTheBody)
{
    auto pair = test::make_channel_pair();
    write_header(pair.client, MaxMessageBytes + 1);
    EXPECT_EQ(read_message(pair.served), std::nullopt);
    EXPECT_TRUE(pair.served.broken());
    // Broken refuses everything, in both directions, even a good message waiting behind.
    ASSERT_TRUE(write_message(pair.client, "ok"));
    EXPECT_EQ(read_message(pair.served), std::nullopt);
    EXPECT_FALSE(write_message(pair.served, "ok"));
}

TEST(Framing, ShortReadBreaksTheConnection)
{
    struct Row {
        const char* name;
        std::string raw;  // what the peer writes before it closes
    };
    const Row rows[] = {
        {"nothing", ""},
        {"part of the length", std::string("\x05\x00", 2)},
        {"part of the body",
         std::string("\x05\x00\x00\x00"
                     "ab",
                     6)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto pair = test::make_channel_pair();
        if (!row.raw.empty()) {
            ASSERT_TRUE(pair.client.write_all(row.raw.data(), row.raw.size()));
        }
        pair.client.close();
        EXPECT_EQ(read_message(pair.served), std::nullopt);
        EXPECT_TRUE(pair.served.broken());
    }
}

TEST(Framing, FailedWriteBreaksTheConnection)
{
    auto pair = test::make_channel_pair();
    pair.served.close();
    // The first writes may still land in the socket buffer; a large one can't.
    EXPECT_FALSE(write_message(pair.client, std::string(MaxMessageBytes, 'x')));
    EXPECT_TRUE(pair.client.broken());
    EXPECT_FALSE(write_message(pair.client, "x"));
}

TEST(Framing, ClosedConnectionGivesNothing)
{
    auto pair = test::make_channel_pair();
    pair.served.close();
    pair.served.close();
    EXPECT_FALSE(pair.served.is_open());
    EXPECT_EQ(read_message(pair.served), std::nullopt);
    EXPECT_FALSE(write_message(pair.served, "x"));
}

TEST(Framing, ClientTimeLimitEndsAWaitingRead)
{
    auto pair = test::make_channel_pair();
    ASSERT_TRUE(pair.client.set_time_limit(50));
    EXPECT_EQ(pair.client.time_limit(), 50u);
    // Half a reply, then silence: the read gives up and the half is gone with the connection.
    write_header(pair.served, 10);
    ASSERT_TRUE(pair.served.write_all("abcde", 5));
    EXPECT_EQ(read_message(pair.client), std::nullopt);
    EXPECT_TRUE(pair.client.broken());
}

TEST(Framing, AcceptedConnectionTakesNoTimeLimit)
{
    auto pair = test::make_channel_pair();
    EXPECT_FALSE(pair.served.set_time_limit(50));
    EXPECT_EQ(pair.served.time_limit(), 0u);
}

}  // namespace
}  // namespace zephrakon::core::ipc
