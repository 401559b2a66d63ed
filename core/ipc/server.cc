#include "core/ipc/server.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "core/ipc/channel_client.h"
#include "core/ipc/channel_name.h"
#include "platform/channel/channel_socket.h"

namespace zephrakon::core::ipc {

Server::Server(platform::ChannelListener listener)
    : listener_(std::move(listener))
{
}

void Server::stop()
{
    if (stopped_.exchange(true))
        return;
    listener_.stop();
}

std::optional<Connection> Server::accept()
{
    while (!stopped_.load()) {
        platform::FileDescriptor client;
        const auto accepted = listener_.accept(client);
        if (!accepted) {
            // Out of descriptors or memory: give the other threads a moment to free some.
            if (platform::accept_failure_lasts(accepted.refusal()))
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        if (*accepted == platform::AcceptOutcome::stopped)
            return std::nullopt;
        if (stopped_.load())
            return std::nullopt;
        // Only this user's programs may talk to the service; anyone else sees the end at once.
        auto peer = platform::peer_user_id(client);
        if (!peer || *peer != platform::current_user_id())
            continue;
        return Connection(std::move(client), ConnectionSide::accepted);
    }
    return std::nullopt;
}

base::Result<std::unique_ptr<Server>> open_channel_server(std::string_view instance)
{
    if (!is_valid_instance_name(instance))
        return base::failed("invalid instance name");
    auto listener = platform::ChannelListener::create(channel_socket_name(instance));
    if (listener)
        return std::make_unique<Server>(std::move(*listener));
    if (listener.refusal().cause != std::errc::address_in_use)
        return base::failed("can't open the channel: " + listener.error());
    ZEPH_TRY(auto twin, connect_channel(instance));
    if (twin)
        return std::unique_ptr<Server>();
    return base::failed("the Zephrakon channel is in use by another program");
}

std::optional<Connection> accept_channel_client(Server& server)
{
    return server.accept();
}

}  // namespace zephrakon::core::ipc
