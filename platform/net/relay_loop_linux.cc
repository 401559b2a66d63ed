/*
 * Relays many client and server socket pairs on one thread around an epoll set. connect_and_relay
 * queues a request under the mutex and wakes the thread through an eventfd; the thread then checks
 * who holds the port, connects, checks again and starts to pass bytes. Each event leads to a read,
 * a send or the end of a connect, after which update registers the sockets for what they now wait
 * for or closes the pair. A pair is destroyed in give_back or close_pair, so a Pair reference must
 * not be used after a call that can reach them.
 */
#include "platform/net/relay_loop.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "platform/net/tcp_listeners.h"

namespace zephrakon::platform {
namespace {

constexpr std::size_t ChunkBytes = 65'536;
constexpr int EventBatch = 64;
constexpr std::uint64_t WakeKey = 0;  // pair keys are id * 2 + side, ids from 1
constexpr int Client = 0;
constexpr int Server = 1;
constexpr std::uint32_t Readable = EPOLLIN;
constexpr std::uint32_t Writable = EPOLLOUT;

// Carries a client from the calling thread to the loop's thread and owns it on the way, so a
// request that is never opened still closes its socket.
struct Request {
    FileDescriptor client;
    std::uint16_t port = 0;
    IpFamily family = IpFamily::v4;
};

// One relayed connection: sockets[Client] and sockets[Server].
struct Pair {
    FileDescriptor sockets[2];
    std::string pending[2];           // read from the other side, not yet taken by this one
    std::uint32_t armed[2] = {0, 0};  // the events each socket is registered for; 0: not registered
    bool dead[2] = {false, false};    // failed: nothing more is sent to it
    bool connecting = true;           // the server's connect is under way
    bool ending = false;              // a side ended: what is pending goes out, then both close
    std::uint16_t port = 0;

    // Read a side only while what came from it before has been taken by the other.
    [[nodiscard]] bool readable(int side) const { return !connecting && !ending && pending[1 - side].empty(); }
    // A dead side can't take its bytes any more, so they don't hold up the closing of the pair.
    [[nodiscard]] bool drained() const
    {
        return (pending[Client].empty() || dead[Client]) && (pending[Server].empty() || dead[Server]);
    }
};

void set_no_delay(int fd)
{
    const int on = 1;
    (void)::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// One thread serves all pairs, so a recv or send that blocked on one client would stall the
// others. The flags already set are kept.
void set_non_blocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        (void)::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

// A non-blocking socket whose connect to the loopback port has begun; `done` when it already
// connected. Empty when the connect failed at once.
FileDescriptor begin_connect(std::uint16_t port, IpFamily family, bool& done)
{
    sockaddr_storage address{};
    socklen_t size = 0;
    if (family == IpFamily::v6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        v6->sin6_addr = in6addr_loopback;
        size = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        size = sizeof *v4;
    }
    FileDescriptor socket(::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket)
        return socket;
    int result;
    do {
        result = ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), size);
    } while (result != 0 && errno == EINTR);
    // With EINPROGRESS the socket is returned while `done` is false, and the outcome comes later
    // as an event on it.
    done = result == 0;
    if (result != 0 && errno != EINPROGRESS)
        socket.reset();
    return socket;
}

}  // namespace

struct RelayLoop::State {
    RelayHooks hooks;
    FileDescriptor epoll;
    FileDescriptor wake;  // an eventfd: new requests, or the end
    std::mutex mutex;
    std::vector<Request> incoming;  // guarded by mutex
    bool stopping = false;          // guarded by mutex
    // The rest belongs to the loop's thread (and to the destructor once that has ended).
    std::unordered_map<std::uint64_t, Pair> pairs;
    std::uint64_t next_id = 1;
    std::vector<char> buffer = std::vector<char>(ChunkBytes);

    void run();
    [[nodiscard]] bool take_incoming();
    void open(Request request);
    void on_event(std::uint64_t id, int side, std::uint32_t events);
    void finish_connect(std::uint64_t id, Pair& pair);
    // Hands the client back through `unreachable` and forgets the pair.
    void give_back(std::unordered_map<std::uint64_t, Pair>::iterator found, bool foreign);
    void read_from(Pair& pair, int side);
    void deliver(Pair& pair, int to, const char* data, std::size_t size);
    void flush(Pair& pair, int side);
    void fail(Pair& pair, int side);
    // Registers each socket for what it waits for now; closes the pair once it has ended.
    void update(std::uint64_t id, Pair& pair);
    void close_pair(std::uint64_t id);
    void close_all();
};

void RelayLoop::State::run()
{
    epoll_event events[EventBatch];
    for (;;) {
        const int count = ::epoll_wait(epoll.get(), events, EventBatch, -1);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (int i = 0; i < count; ++i) {
            // The key holds the pair's id and not a pointer, because an earlier event in the same
            // batch may have destroyed the pair. Ids aren't reused, so an outdated key finds
            // nothing.
            const std::uint64_t key = events[i].data.u64;
            if (key == WakeKey) {
                if (!take_incoming())
                    return;
                continue;
            }
            on_event(key >> 1, static_cast<int>(key & 1), events[i].events);
        }
    }
}

bool RelayLoop::State::take_incoming()
{
    // The read sets the eventfd back to zero, or epoll would report it without end. It must come
    // before the swap: a request queued after the swap then leaves a new wake-up behind, which a
    // later read would wipe out.
    std::uint64_t count = 0;
    (void)::read(wake.get(), &count, sizeof count);
    std::vector<Request> taken;
    {
        // The lock is held for the swap alone. Requests are opened without it, so callers don't
        // wait for that work, and a hook may call connect_and_relay without locking the mutex
        // twice.
        std::lock_guard lock(mutex);
        if (stopping)
            return false;
        taken.swap(incoming);
    }
    for (Request& request : taken)
        open(std::move(request));
    return true;
}

void RelayLoop::State::open(Request request)
{
    const std::uint64_t id = next_id++;
    Pair& pair = pairs[id];
    pair.port = request.port;
    pair.sockets[Client] = std::move(request.client);
    // This first check keeps the loop from even connecting to another user's listener. A port
    // where nothing listens goes on, and the failed connect reports it with `foreign` false.
    if (port_listener_holder(request.port) == ListenerHolder::another_user) {
        give_back(pairs.find(id), true);
        return;
    }
    bool done = false;
    pair.sockets[Server] = begin_connect(request.port, request.family, done);
    if (!pair.sockets[Server]) {
        give_back(pairs.find(id), false);
        return;
    }
    if (done) {
        finish_connect(id, pair);
        return;
    }
    update(id, pair);
}

void RelayLoop::State::on_event(std::uint64_t id, int side, std::uint32_t events)
{
    const auto found = pairs.find(id);
    if (found == pairs.end())
        return;  // closed earlier in this batch
    Pair& pair = found->second;
    // While connecting, only the server's socket is registered, so an event here is about its
    // connect. SO_ERROR tells a finished connect (0) from a failed one.
    if (pair.connecting) {
        int failure = 0;
        socklen_t length = sizeof failure;
        if (::getsockopt(pair.sockets[Server].get(), SOL_SOCKET, SO_ERROR, &failure, &length) != 0)
            failure = errno;
        if (failure == EINPROGRESS || failure == EALREADY)
            return;
        if (failure != 0) {
            give_back(found, false);
            return;
        }
        finish_connect(id, pair);
        return;
    }
    // Emptying pending[side] allows the other side to be read again; the update at the end
    // registers it for that.
    if (events & EPOLLOUT)
        flush(pair, side);
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR)) && pair.readable(side))
        read_from(pair, side);
    else if (events & EPOLLERR)
        fail(pair, side);
    update(id, pair);
}

void RelayLoop::State::give_back(std::unordered_map<std::uint64_t, Pair>::iterator found, bool foreign)
{
    // The client and port are taken out first because erasing destroys the pair. The client was
    // neither registered nor made non-blocking yet, so its new owner gets it as it came.
    FileDescriptor client = std::move(found->second.sockets[Client]);
    const std::uint16_t port = found->second.port;
    pairs.erase(found);  // closing the server's socket takes it out of the epoll set
    hooks.unreachable(std::move(client), port, foreign);
}

void RelayLoop::State::finish_connect(std::uint64_t id, Pair& pair)
{
    // The port may have changed hands between the check and the connect: nothing has been sent.
    if (port_listener_holder(pair.port) != ListenerHolder::this_user) {
        give_back(pairs.find(id), true);
        return;
    }
    pair.connecting = false;
    set_non_blocking(pair.sockets[Client].get());
    // What arrives is passed on at once, as relay_sockets does.
    set_no_delay(pair.sockets[Client].get());
    set_no_delay(pair.sockets[Server].get());
    update(id, pair);
}

// Reads one chunk per event, so a busy pair can't keep the thread from the others; epoll reports
// the socket again while data is left. An orderly end (0) sets `ending` without marking the side
// dead, so bytes pending for it still go out. The buffer is shared by all pairs, which works
// because deliver copies what it can't send.
void RelayLoop::State::read_from(Pair& pair, int side)
{
    ssize_t got;
    do {
        got = ::recv(pair.sockets[side].get(), buffer.data(), buffer.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (got <= 0) {
        if (got < 0)
            fail(pair, side);
        pair.ending = true;
        return;
    }
    deliver(pair, 1 - side, buffer.data(), static_cast<std::size_t>(got));
    hooks.activity();
}

void RelayLoop::State::deliver(Pair& pair, int to, const char* data, std::size_t size)
{
    if (pair.dead[to])
        return;
    ssize_t sent;
    do {
        sent = ::send(pair.sockets[to].get(), data, size, MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        fail(pair, to);
        return;
    }
    // A full socket counts as 0 bytes taken. If 50,000 of 65,536 bytes go, the other 15,536 are
    // kept in pending[to], and the sender isn't read until they are gone. `assign` overwrites
    // nothing, because a side is read only while that string is empty; this also limits the memory
    // to one chunk each way.
    const std::size_t taken = sent < 0 ? 0 : static_cast<std::size_t>(sent);
    if (taken < size)
        pair.pending[to].assign(data + taken, size - taken);
}

void RelayLoop::State::flush(Pair& pair, int side)
{
    std::string& pending = pair.pending[side];
    if (pending.empty() || pair.dead[side])
        return;
    ssize_t sent;
    do {
        sent = ::send(pair.sockets[side].get(), pending.data(), pending.size(), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    if (sent < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            fail(pair, side);
        return;
    }
    pending.erase(0, static_cast<std::size_t>(sent));
}

// Marks the side without closing anything, so bytes pending for the other side can still go out.
// The caller must go on to update or close_pair, which end the pair.
void RelayLoop::State::fail(Pair& pair, int side)
{
    pair.dead[side] = true;
    pair.pending[side].clear();
    pair.ending = true;
}

// Must run after each change to a pair's state, since epoll reports only what was registered here.
// It may destroy the pair, so the caller must not touch `pair` afterwards.
void RelayLoop::State::update(std::uint64_t id, Pair& pair)
{
    if (pair.ending && pair.drained()) {
        close_pair(id);
        return;
    }
    for (int side = Client; side <= Server; ++side) {
        std::uint32_t wanted = 0;
        if (pair.connecting) {
            wanted = side == Server ? Writable : 0;
        } else if (!pair.dead[side]) {
            wanted = (pair.readable(side) ? Readable : 0) | (pair.pending[side].empty() ? 0 : Writable);
        }
        if (wanted == pair.armed[side])
            continue;
        // A socket waiting for nothing leaves the set: a hung-up one would otherwise wake the loop
        // again and again.
        epoll_event event{};
        event.events = wanted;
        // The server of pair 3 gets key 3 * 2 + 1 = 7; run turns it back with 7 >> 1 = 3 and 7 & 1
        // = 1.
        event.data.u64 = id * 2 + static_cast<std::uint64_t>(side);
        // A server's socket is added for writing while it connects, changed to reading once
        // connected, and removed while the client still has to take its last chunk and nothing
        // waits for the server.
        const int operation = wanted == 0 ? EPOLL_CTL_DEL : (pair.armed[side] == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD);
        if (::epoll_ctl(epoll.get(), operation, pair.sockets[side].get(), &event) != 0 && wanted != 0) {
            fail(pair, side);
            close_pair(id);
            return;
        }
        pair.armed[side] = wanted;
    }
}

void RelayLoop::State::close_pair(std::uint64_t id)
{
    const auto found = pairs.find(id);
    if (found == pairs.end())
        return;
    // A shutdown ends the connection itself, even if another process holds a copy of the
    // descriptor. The pair is erased before the hook runs, so `closed` sees both sockets gone.
    for (FileDescriptor& socket : found->second.sockets) {
        if (socket)
            ::shutdown(socket.get(), SHUT_RDWR);
    }
    pairs.erase(found);  // closing the sockets takes them out of the epoll set
    hooks.closed();
}

// Runs after the thread has been joined, so `pairs` has a single user. Requests still queued also
// get their `closed`, though no pair was made for them.
void RelayLoop::State::close_all()
{
    std::vector<Request> left;
    {
        std::lock_guard lock(mutex);
        left.swap(incoming);
    }
    for (Request& request : left) {
        request.client.reset();
        hooks.closed();
    }
    while (!pairs.empty())
        close_pair(pairs.begin()->first);
}

base::Result<std::unique_ptr<RelayLoop>> RelayLoop::start(RelayHooks hooks)
{
    auto state = std::make_unique<State>();
    state->hooks = std::move(hooks);
    state->epoll.reset(::epoll_create1(EPOLL_CLOEXEC));
    state->wake.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = WakeKey;
    if (!state->epoll || !state->wake || ::epoll_ctl(state->epoll.get(), EPOLL_CTL_ADD, state->wake.get(), &event) != 0)
        return base::failed("can't start the relay loop (" + std::to_string(errno) + ")");
    std::unique_ptr<RelayLoop> loop(new RelayLoop(std::move(state)));
    try {
        // The thread gets a plain pointer to the state, which stays valid because the destructor
        // joins the thread before state_ is freed.
        loop->thread_ = std::thread([state = loop->state_.get()] { state->run(); });
    } catch (const std::system_error& failure) {
        return base::failed("can't start the relay loop (" + std::to_string(failure.code().value()) + ")");
    }
    return loop;
}

RelayLoop::RelayLoop(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}

RelayLoop::~RelayLoop()
{
    {
        // `stopping` must be set before the wake-up is written: the other way round, the thread
        // could use up the wake-up, see no stop and wait forever, and the join would never return.
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    const std::uint64_t one = 1;
    (void)::write(state_->wake.get(), &one, sizeof one);
    if (thread_.joinable())
        thread_.join();
    state_->close_all();
}

void RelayLoop::connect_and_relay(FileDescriptor client, std::uint16_t port, IpFamily family)
{
    {
        // The request is queued before the eventfd is written, so the thread finds it when it
        // wakes. The caller gives up the client here and learns the outcome through the hooks.
        std::lock_guard lock(state_->mutex);
        state_->incoming.push_back(Request{std::move(client), port, family});
    }
    const std::uint64_t one = 1;
    (void)::write(state_->wake.get(), &one, sizeof one);
}

}  // namespace zephrakon::platform
