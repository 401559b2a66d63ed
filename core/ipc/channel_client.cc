#include "core/ipc/channel_client.h"

#include <chrono>
#include <system_error>

#include "core/ipc/channel_name.h"
#include "platform/channel/channel_socket.h"

namespace zephrakon::core::ipc {

std::optional<Connection> connect_channel(std::string_view instance, std::string& error)
{
    bool stayed_busy = false;
    return connect_channel(instance, error, stayed_busy);
}

std::optional<Connection> connect_channel(std::string_view instance, std::string& error, bool& stayed_busy)
{
    error.clear();
    stayed_busy = false;
    if (!is_valid_instance_name(instance)) {
        error = "invalid instance name";
        return std::nullopt;
    }
    std::string name = channel_socket_name(instance);
    for (int attempt = 0; attempt < 3; ++attempt) {
        platform::FileDescriptor socket;
        const auto outcome = platform::connect_channel_socket(name, std::chrono::milliseconds(2000), socket);
        if (!outcome) {
            error = "can't open the Zephrakon channel: " + outcome.error();
            return std::nullopt;
        }
        switch (*outcome) {
        case platform::ConnectOutcome::connected: {
            auto peer = platform::peer_user_id(socket);
            if (!peer || *peer != platform::current_user_id()) {
                error = "the Zephrakon channel was created by another program, not Zephrakon running as you; not "
                        "using it";
                return std::nullopt;
            }
            return Connection(std::move(socket), ConnectionSide::client);
        }
        case platform::ConnectOutcome::no_listener:
            return std::nullopt;
        case platform::ConnectOutcome::busy:
            continue;
        }
    }
    stayed_busy = true;
    return std::nullopt;
}

}  // namespace zephrakon::core::ipc
