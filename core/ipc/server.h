#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"
#include "core/ipc/connection.h"
#include "platform/channel/channel_listener.h"

namespace zephrakon::core::ipc {

// The listening side of the channel. Holding it is the service's single-instance guard: the name
// belongs to one process of one user at a time, and vanishes when that process ends. Only
// connections from processes of the current user are handed out; any other peer is dropped at
// accept. Made by open_channel_server; accept_channel_client runs on one thread, stop on any.
class Server {
public:
    explicit Server(platform::ChannelListener listener);
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Wakes a pending accept_channel_client and makes it, and every later call, give nothing.
    // Idempotent; callable from any thread.
    void stop();
    [[nodiscard]] bool stopped() const { return stopped_.load(); }

    // See accept_channel_client.
    [[nodiscard]] std::optional<Connection> accept();

private:
    platform::ChannelListener listener_;  // the bound name and the stop wake-up
    std::atomic<bool> stopped_{false};    // set once by stop()
};

// Takes the channel of `instance`: the server holding it, or null when a process of this user
// already serves this instance. When the name is held already, it connects to it as a client
// (connect_channel) to tell this user's own service from anything else: refused with the client's
// text, or "the Zephrakon channel is in use by another program" when the holder went away or
// stayed busy. Other refusals: "invalid instance name", "can't open the channel: <reason>".
[[nodiscard]] base::Result<std::unique_ptr<Server>> open_channel_server(std::string_view instance);

// The next connection of a client that runs as the current user (accepted side, no time limit),
// or nothing once the server was stopped. An accept that failed for want of descriptors or memory
// is retried after 200 ms, any other failed accept (a client that left before it was taken) at once.
[[nodiscard]] std::optional<Connection> accept_channel_client(Server& server);

}  // namespace zephrakon::core::ipc
