/*
 * Exercises loopback listeners, connections, relaying and HTTP probing over real sockets, on ports
 * the kernel picks so that tests do not collide. The tests open a listener with any_port, connect
 * a client to its port and then accept, often on one thread: the kernel completes a loopback
 * connect from the listen queue, before accept is called. Work that blocks until the peer acts,
 * such as the relay, the large send and the probe's server, runs on a second thread, which is
 * joined before the results it leaves are checked.
 */
#include "platform/net/loopback_sockets.h"

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/net/http_probe.h"

namespace zephrakon::platform {
namespace {

using namespace std::chrono_literals;

// Port 0 lets the kernel choose, and callers read the number from the listener. A failure is
// recorded here and gives null, so callers must check before they dereference. ASSERT cannot be
// used because it returns without a value.
std::unique_ptr<Listener> any_port()
{
    auto listener = listen_on_port(0);
    EXPECT_TRUE(listener) << listener.error();
    return listener ? std::move(*listener) : nullptr;
}

// Makes a single read of at most 256 bytes, which blocks until something arrives. The end of the
// stream and an error both give "", which is how the tests recognise a closed peer.
std::string read_some(const FileDescriptor& socket)
{
    char buffer[256];
    ssize_t got = ::read(socket.get(), buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// Returns void because ASSERT_EQ needs it; a failed assertion leaves this helper only, and the
// calling test goes on.
void write_text(const FileDescriptor& socket, std::string_view text)
{
    ASSERT_EQ(::write(socket.get(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

TEST(LoopbackSockets, ASecondListenerOnAHeldPortIsRefused)
{
    auto first = any_port();
    ASSERT_NE(first, nullptr);
    auto second = listen_on_port(first->port);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error(), "port " + std::to_string(first->port) + " is taken");
}

TEST(LoopbackSockets, RelayCarriesBothWaysAndClosesBothSidesWhenOneEnds)
{
    auto front = any_port();
    auto server = any_port();
    ASSERT_TRUE(front && server);
    auto client = connect_loopback(front->port);
    ASSERT_TRUE(client);
    auto client_side = accept_connection(*front);
    auto server_link = connect_loopback(server->port);
    ASSERT_TRUE(client_side && server_link);
    auto server_side = accept_connection(*server);
    ASSERT_TRUE(server_side);

    std::atomic<int> chunks = 0;
    // The lambda must be mutable: sockets captured by move are const otherwise and could not be
    // moved on into relay_sockets.
    std::thread relay([&, a = std::move(*client_side), b = std::move(*server_link)]() mutable {
        relay_sockets(std::move(a), std::move(b), [&] { ++chunks; });
    });
    write_text(*client, "ping");
    EXPECT_EQ(read_some(*server_side), "ping");
    write_text(*server_side, "pong");
    EXPECT_EQ(read_some(*client), "pong");
    // Ending one side is what lets relay_sockets return; without it the join below would wait
    // forever.
    client->reset();
    EXPECT_EQ(read_some(*server_side), "");  // the relay shut the server's side down
    relay.join();
    // One chunk for "ping" and one for "pong"; the end of a stream is not counted.
    EXPECT_EQ(chunks, 2);
}

TEST(LoopbackSockets, WaitReadableNamesTheListenersWithWaitingClientsAcrossGroups)
{
    // The listeners live behind unique_ptr, so the raw pointers taken below stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<Listener>> owned;
    std::vector<const Listener*> listeners;
    for (int i = 0; i < 130; ++i) {
        owned.push_back(any_port());
        ASSERT_NE(owned.back(), nullptr);
        listeners.push_back(owned.back().get());
    }
    std::vector<FileDescriptor> clients;
    for (std::size_t index : {0, 70, 129}) {
        auto client = connect_loopback(owned[index]->port);
        ASSERT_TRUE(client);
        clients.push_back(std::move(*client));
    }
    // The result holds positions in the listeners vector, in ascending order, not ports or
    // descriptors.
    EXPECT_EQ(wait_readable(listeners, 1000ms), (std::vector<std::size_t>{0, 70, 129}));

    // Taking the waiting client off the queue makes listener 70 quiet again. Listeners 0 and 129
    // were never accepted from, so they must still be reported.
    drop_pending_connection(*owned[70]);
    EXPECT_EQ(read_some(clients[1]), "");  // accepted and closed
    EXPECT_EQ(wait_readable(listeners, 0ms), (std::vector<std::size_t>{0, 129}));
}

TEST(LoopbackSockets, AcceptWaitingTakesEachWaitingClientAndReturnsAtOnceWhenNoneWaits)
{
    auto listener = any_port();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(accept_waiting_connection(*listener));  // returns rather than blocks
    auto first = connect_loopback(listener->port);
    auto second = connect_loopback(listener->port);
    ASSERT_TRUE(first && second);
    std::vector<FileDescriptor> accepted;
    // The loop ends only because the call returns empty once the queue is drained; a blocking
    // accept would hang here.
    while (auto connection = accept_waiting_connection(*listener))
        accepted.push_back(std::move(*connection));
    ASSERT_EQ(accepted.size(), 2U);
    // Each is a connection of its own, and blocking like accept_connection's.
    write_text(*first, "one");
    write_text(*second, "two");
    EXPECT_EQ(read_some(accepted[0]), "one");
    EXPECT_EQ(read_some(accepted[1]), "two");
    EXPECT_EQ(::fcntl(accepted[0].get(), F_GETFL) & O_NONBLOCK, 0);
}

TEST(LoopbackSockets, SendAndCloseDeliversTheWholeTextThenTheEnd)
{
    auto listener = any_port();
    ASSERT_NE(listener, nullptr);
    auto client = connect_loopback(listener->port);
    auto accepted = accept_connection(*listener);
    ASSERT_TRUE(client && accepted);
    // This may be more than the socket buffers hold, so the send can block until the client reads;
    // hence the separate sender thread.
    std::string big(200'000, 'x');
    std::thread sender([&, socket = std::move(*accepted)]() mutable { send_and_close(std::move(socket), big); });
    std::string received;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(client->get(), buffer, sizeof buffer)) > 0)
        received.append(buffer, static_cast<std::size_t>(got));
    client->reset();
    sender.join();
    EXPECT_EQ(received, big);
}

TEST(LoopbackSockets, PortHasConnectionAgreesWithARealListener)
{
    auto listener = any_port();
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(port_has_connection(listener->port));
    auto client = connect_loopback(listener->port);
    ASSERT_TRUE(client);
    EXPECT_TRUE(port_has_connection(listener->port));  // established, waiting to be accepted
    auto accepted = accept_connection(*listener);
    EXPECT_TRUE(port_has_connection(listener->port));
}

TEST(LoopbackSockets, HttpProbeReadsTheBodyOfA200AnswerOnly)
{
    struct Row {
        const char* name;
        std::string answer;
        // An empty body and no body are different results: "" is a valid 200 answer, while nullopt
        // means the answer was not accepted.
        std::optional<std::string> body;
    };
    const Row rows[] = {
        {"1.1 with headers", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nzephrakon-ok", "zephrakon-ok"},
        {"empty body", "HTTP/1.0 200 OK\r\n\r\n", ""},
        {"not found", "HTTP/1.1 404 Not Found\r\n\r\ngone", std::nullopt},
        {"HTTP/2", "HTTP/2 200 OK\r\n\r\nbody", std::nullopt},
        {"no end of head", "HTTP/1.1 200 OK\r\nX: y\r\n", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto listener = any_port();
        ASSERT_NE(listener, nullptr);
        std::string request;
        std::thread server([&] {
            auto peer = accept_connection(*listener);
            if (!peer)
                return;
            // Written on the server thread and compared only after the join, so it needs no lock.
            request = read_some(*peer);
            send_and_close(std::move(*peer), row.answer);
        });
        EXPECT_EQ(core::http_probe(listener->port, "probe.localhost", "/.zephrakon/config-id", 2000ms), row.body);
        server.join();
        EXPECT_EQ(request, "GET /.zephrakon/config-id HTTP/1.0\r\nHost: probe.localhost\r\n\r\n");
    }
    std::uint16_t closed_port;
    {
        // The inner scope destroys the listener, which leaves the number of a port that was just
        // in use and is now closed.
        auto listener = any_port();
        ASSERT_NE(listener, nullptr);
        closed_port = listener->port;
    }
    EXPECT_EQ(core::http_probe(closed_port, "x", "/", 500ms), std::nullopt);
}

}  // namespace
}  // namespace zephrakon::platform
