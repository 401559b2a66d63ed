#include "core/ipc/channel_client.h"

#include <chrono>
#include <system_error>

#include "core/ipc/channel_name.h"
#include "platform/channel/channel_socket.h"

namespace zephrakon::core::ipc {

base::Result<std::optional<Connection>> connect_channel(std::string_view instance)
{
    ZEPH_TRY(auto reach, reach_channel(instance));
    return std::move(reach.connection);
}

base::Result<ChannelReach> reach_channel(std::string_view instance)
{
    if (!is_valid_instance_name(instance))
        return base::failed("invalid instance name");
    std::string name = channel_socket_name(instance);
    for (int attempt = 0; attempt < 3; ++attempt) {
        platform::FileDescriptor socket;
        const auto outcome = platform::connect_channel_socket(name, std::chrono::milliseconds(2000), socket);
        if (!outcome)
            return base::failed("can't open the Zephrakon channel: " + outcome.error());
        switch (*outcome) {
        case platform::ConnectOutcome::connected: {
            auto peer = platform::peer_user_id(socket);
            if (!peer || *peer != platform::current_user_id())
                return base::failed(
                    "the Zephrakon channel was created by another program, not Zephrakon running as you; "
                    "not using it");
            return ChannelReach{Connection(std::move(socket), ConnectionSide::client), false};
        }
        case platform::ConnectOutcome::no_listener:
            return ChannelReach{};
        case platform::ConnectOutcome::busy:
            continue;
        }
    }
    return ChannelReach{std::nullopt, true};
}

}  // namespace zephrakon::core::ipc
