#include "tests/support/channel_pair.h"

#include <stdexcept>

#include "core/ipc/channel_client.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {

std::string private_instance(const char* tag)
{
    return "zephrakond-" + unique_instance_value(tag);
}

ChannelPair make_channel_pair()
{
    std::string instance = private_instance("pair");
    std::unique_ptr<core::ipc::Server> server;
    std::string error;
    if (core::ipc::open_channel_server(instance, server, error) != core::ipc::ServerOpenOutcome::created)
        throw std::runtime_error("can't open the channel server: " + error);
    auto client = core::ipc::connect_channel(instance, error);
    if (!client)
        throw std::runtime_error("can't connect: " + error);
    auto served = core::ipc::accept_channel_client(*server);
    if (!served)
        throw std::runtime_error("nothing accepted");
    return ChannelPair{instance, std::move(server), std::move(*client), std::move(*served)};
}

}  // namespace zephrakon::test
