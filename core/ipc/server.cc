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

ServerOpenOutcome open_channel_server(std::string_view instance, std::unique_ptr<Server>& server, std::string& error)
{
    error.clear();
    if (!is_valid_instance_name(instance)) {
        error = "invalid instance name";
        return ServerOpenOutcome::failed;
    }
    auto listener = platform::ChannelListener::create(channel_socket_name(instance));
    if (listener) {
        server = std::make_unique<Server>(std::move(*listener));
        return ServerOpenOutcome::created;
    }
    if (listener.refusal().cause != std::errc::address_in_use) {
        error = "can't open the channel: " + listener.error();
        return ServerOpenOutcome::failed;
    }
    std::string client_error;
    if (auto twin = connect_channel(instance, client_error))
        return ServerOpenOutcome::already_running;
    error = client_error.empty() ? "the Zephrakon channel is in use by another program" : client_error;
    return ServerOpenOutcome::failed;
}

std::optional<Connection> accept_channel_client(Server& server)
{
    return server.accept();
}

}  // namespace zephrakon::core::ipc
