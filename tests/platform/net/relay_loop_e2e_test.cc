/*
 * Runs the relay loop over real loopback sockets and checks that data arrives whole, that pairs do
 * not mix, that each ended pair is counted once and that a client comes back when its port is
 * unreachable. A test client connects to the front, the accepted end is given to the loop, and the
 * loop connects to the server port. The hooks report through atomic counters and a descriptor
 * guarded by a mutex, because they can run while the test thread is busy. Tests therefore wait for
 * these values, except after the loop is destroyed.
 */
#include "platform/net/relay_loop.h"

#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/wait_until.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;
using test::wait_until;

// Letters step by 7, with one extra step every 4096 bytes so that blocks differ and a lost or
// swapped one shows. Index 0 gives 'a', 1 gives 'h', and 4096 gives (28672 + 1) % 26 = 21, which
// is 'v'.
std::string pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    return text;
}

// One send may take only part of the text, so the rest is sent again until none is left.
// MSG_NOSIGNAL turns a closed peer into a false result where SIGPIPE would end the test program.
bool write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t sent = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Never reads past size, so later bytes stay in the socket. For 20000 bytes, a full first read of
// 16384 leaves a request for 3616. An early end or an error gives a shorter text, which the
// caller's comparison catches.
std::string read_exactly(int fd, std::size_t size)
{
    std::string text;
    char buffer[16384];
    while (text.size() < size) {
        const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, size - text.size()));
        if (got <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Blocks until the peer ends or the read fails, so it also serves as a check that the end was
// passed on.
std::string read_to_end(int fd)
{
    std::string text;
    char buffer[16384];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// A loop with counting hooks, a front the test's clients connect to and a server it relays to.
class RelayLoopTest : public ::testing::Test {
protected:
    struct Link {
        FileDescriptor client;  // the test's end towards the front
        FileDescriptor server;  // the server's accepted end
    };

    void SetUp() override
    {
        auto made_front = listen_on_port(0);
        ASSERT_TRUE(made_front) << made_front.error();
        front = std::move(*made_front);
        auto made_server = listen_on_port(0);
        ASSERT_TRUE(made_server) << made_server.error();
        server = std::move(*made_server);
        RelayHooks hooks;
        hooks.activity = [this] { ++chunks; };
        hooks.closed = [this] { ++closed; };
        // Moving the client into the fixture keeps the connection open after the hook returns,
        // until the test takes it.
        hooks.unreachable = [this](FileDescriptor client, std::uint16_t port, bool) {
            std::lock_guard lock(mutex);
            handed_back = std::move(client);
            handed_back_port = port;
        };
        auto started = RelayLoop::start(std::move(hooks));
        ASSERT_TRUE(started) << started.error();
        loop = std::move(*started);
    }

    // A client connection accepted at the front and handed to the loop for the server's port.
    FileDescriptor relayed_client(std::uint16_t port)
    {
        std::optional<FileDescriptor> client = connect_loopback(front->port);
        std::optional<FileDescriptor> accepted = client ? accept_connection(*front) : std::nullopt;
        EXPECT_TRUE(accepted);
        if (!accepted)
            return {};
        // The accepted end now belongs to the loop; the test keeps only the client's end.
        loop->connect_and_relay(std::move(*accepted), port, IpFamily::v4);
        return std::move(*client);
    }

    // The client must be handed to the loop first: accept_connection then waits for the connection
    // that the loop makes to the server.
    Link link()
    {
        Link made;
        made.client = relayed_client(server->port);
        std::optional<FileDescriptor> accepted = accept_connection(*server);
        EXPECT_TRUE(accepted);
        if (accepted)
            made.server = std::move(*accepted);
        return made;
    }

    std::unique_ptr<Listener> front;
    std::unique_ptr<Listener> server;
    std::atomic<int> chunks = 0;
    std::atomic<int> closed = 0;
    std::mutex mutex;
    FileDescriptor handed_back;  // guarded by mutex
    std::uint16_t handed_back_port = 0;
    // Declared last so that it is destroyed first: its hooks use the counters and the mutex above,
    // which must still exist when it closes its pairs.
    std::unique_ptr<RelayLoop> loop;
};

TEST_F(RelayLoopTest, LargeTransfersArriveWholeBothWaysAlsoWhenTheServerEndsRightAfterSending)
{
    // The local variable hides the method of the same name, hence this->.
    Link link = this->link();
    ASSERT_TRUE(link.client && link.server);
    const std::string upload = pattern(3 << 20);
    // Three MiB do not fit the socket buffers in general, so writing and reading have to go on at
    // the same time.
    std::thread uploader([&] { EXPECT_TRUE(write_all(link.client.get(), upload)); });
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(read_exactly(link.server.get(), upload.size()) == upload);
    uploader.join();

    // The server sends its whole answer and closes at once; every byte must still get through.
    const std::string download = pattern((4 << 20) + 123);
    std::thread downloader([&] {
        EXPECT_TRUE(write_all(link.server.get(), download));
        link.server.reset();
    });
    const std::string received = read_to_end(link.client.get());
    downloader.join();
    EXPECT_EQ(received.size(), download.size());
    EXPECT_TRUE(received == download);
    // The client can see the end before the hook has run, so the count is waited for.
    EXPECT_TRUE(wait_until([&] { return closed == 1; }, 5s));
    // The sizes add up to 3145728 + 4194427 = 7340155 bytes, which gives at least 112 chunks of up
    // to 65536; shorter reads only raise the count.
    EXPECT_GE(chunks, static_cast<int>((upload.size() + download.size()) / 65'536));  // one per chunk read
}

TEST_F(RelayLoopTest, ManyPairsAreRelayedAtOnceEachToItsOwnPeerAndEachEndIsCountedOnce)
{
    constexpr int Count = 40;
    std::vector<Link> links;
    for (int i = 0; i < Count; ++i) {
        // Links are made one at a time, so the connection accepted at the server belongs to the
        // client just made.
        links.push_back(link());
        ASSERT_TRUE(links.back().client && links.back().server);
    }
    for (int i = 0; i < Count; ++i)
        ASSERT_TRUE(write_all(links[i].client.get(), "request " + std::to_string(i) + "\n"));
    // Answered in the reverse order, each on its own server connection.
    for (int i = Count - 1; i >= 0; --i) {
        const std::string request = "request " + std::to_string(i) + "\n";
        ASSERT_EQ(read_exactly(links[i].server.get(), request.size()), request);
        ASSERT_TRUE(write_all(links[i].server.get(), "answer " + std::to_string(i) + "\n"));
    }
    for (int i = 0; i < Count; ++i) {
        const std::string answer = "answer " + std::to_string(i) + "\n";
        EXPECT_EQ(read_exactly(links[i].client.get(), answer.size()), answer);
    }
    EXPECT_EQ(closed, 0);
    // Half of them end from the client's side, half from the server's: the other end sees the end.
    for (int i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        Link& link = links[i];
        // Even numbers end at the client and odd ones at the server, 20 of each.
        FileDescriptor& ending = i % 2 == 0 ? link.client : link.server;
        FileDescriptor& other = i % 2 == 0 ? link.server : link.client;
        ending.reset();
        EXPECT_EQ(read_to_end(other.get()), "");
    }
    // Every pair has two ends, yet must count once: 40 in total, not 80.
    EXPECT_TRUE(wait_until([&] { return closed == Count; }, 5s)) << closed;
}

TEST_F(RelayLoopTest, APortThatTakesNoConnectionHandsTheClientBackBlockingAndUnread)
{
    // Saved first, because the reset destroys the listener that holds the number.
    const std::uint16_t port = server->port;
    server.reset();  // nothing listens there now
    FileDescriptor client = relayed_client(port);
    ASSERT_TRUE(client);
    ASSERT_TRUE(write_all(client.get(), "GET / HTTP/1.0\r\n\r\n"));
    ASSERT_TRUE(wait_until(
        [&] {
            std::lock_guard lock(mutex);
            return handed_back.valid();
        },
        5s));
    FileDescriptor back;
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(handed_back_port, port);
        back = std::move(handed_back);
    }
    // The owner uses plain blocking reads and writes, so the descriptor must not come back in
    // non-blocking mode.
    EXPECT_EQ(::fcntl(back.get(), F_GETFL) & O_NONBLOCK, 0);
    // What the client sent is still there for the owner to read, and the owner's answer reaches it.
    EXPECT_EQ(read_exactly(back.get(), 18), "GET / HTTP/1.0\r\n\r\n");
    std::thread answer([&] { send_and_close(std::move(back), "HTTP/1.0 502 Bad Gateway\r\n\r\n"); });
    EXPECT_EQ(read_to_end(client.get()), "HTTP/1.0 502 Bad Gateway\r\n\r\n");
    client.reset();
    answer.join();
    // A client that is handed back was never a relayed pair, so it does not count as closed.
    EXPECT_EQ(closed, 0);
}

TEST_F(RelayLoopTest, DestroyingTheLoopClosesEveryOpenPairAndCountsEach)
{
    Link first = link();
    Link second = link();
    ASSERT_TRUE(first.client && first.server && second.client && second.server);
    // One byte passed through shows that the first pair is in full use, while the second stays
    // idle; both must be closed and counted.
    ASSERT_TRUE(write_all(first.client.get(), "x"));
    ASSERT_EQ(read_exactly(first.server.get(), 1), "x");
    loop.reset();
    // Checked without waiting: the closed hooks must have run by the time the destructor returns.
    EXPECT_EQ(closed, 2);
    for (const Link* link : {&first, &second}) {
        EXPECT_EQ(read_to_end(link->client.get()), "");
        EXPECT_EQ(read_to_end(link->server.get()), "");
    }
}

}  // namespace
}  // namespace zephrakon::platform
