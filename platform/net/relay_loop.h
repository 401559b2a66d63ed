#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/result/result.h"
#include "platform/fs/file_descriptor.h"
#include "platform/net/loopback_sockets.h"

// One thread that relays any number of client connections to loopback servers, waiting on all of
// them at once: a busy relay then costs no thread wake-up per chunk, and a new connection costs no
// thread of its own. Each pair is relayed as relay_sockets does (both ways, TCP_NODELAY, both ends
// closed once either side ends), except that what was already read still reaches the other side.
namespace zephrakon::platform {

// What the loop tells its owner about the pairs it relays. Each runs on the loop's thread, except
// `closed` for pairs still open when the loop is destroyed: those run on the destroying thread.
struct RelayHooks {
    std::function<void()> activity;  // after each chunk passed on, either way
    std::function<void()> closed;    // a pair ended and both its sockets are closed
    // The server's port took no connection, or another user's program listens there (`foreign`):
    // the client is handed back, blocking and unread. The pair counts as ended without `closed`.
    std::function<void(FileDescriptor client, std::uint16_t port, bool foreign)> unreachable;
};

class RelayLoop {
public:
    // Refused with "can't start the relay loop (<errno>)" when the loop's descriptors or thread
    // can't be made. The hooks live as long as the loop.
    [[nodiscard]] static base::Result<std::unique_ptr<RelayLoop>> start(RelayHooks hooks);
    RelayLoop(const RelayLoop&) = delete;
    RelayLoop& operator=(const RelayLoop&) = delete;
    // Ends the thread, then closes every open pair (its `closed` runs). Never call it from a hook.
    ~RelayLoop();

    // Connects to the port on ::1 or 127.0.0.1 without blocking the caller or the loop, then relays
    // between the client and the server. Only a listener of this process's user gets the client's
    // bytes: the port's holder is checked before the connect and again once it is made, so a port
    // another user takes while its server is down never sees a request. Safe on any thread.
    void connect_and_relay(FileDescriptor client, std::uint16_t port, IpFamily family);

    struct State;

private:
    RelayLoop(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
    std::thread thread_;
};

}  // namespace zephrakon::platform
