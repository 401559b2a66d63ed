/*
 * Makes both ends of a real channel on the calling thread: it opens a server on a fresh instance
 * name, connects a client and accepts it. Any step that fails throws, and the ends already made
 * are released by their owners.
 */
#include "tests/support/channel_pair.h"

#include <stdexcept>

#include "core/ipc/channel_client.h"
#include "tests/support/unique_instance.h"

namespace zephrakon::test {

std::string private_instance(const char* tag)
{
    // FakeService::instance_value strips this same prefix, so the two must change together.
    return "zephrakond-" + unique_instance_value(tag);
}

ChannelPair make_channel_pair()
{
    std::string instance = private_instance("pair");
    auto opened = core::ipc::open_channel_server(instance);
    if (!opened || !*opened)
        throw std::runtime_error("can't open the channel server: " +
                                 (opened ? "it is served already" : opened.error()));
    std::unique_ptr<core::ipc::Server> server = std::move(*opened);
    // Connecting comes before accepting because one thread does both; an accept placed first would
    // have no client to take.
    auto connected = core::ipc::connect_channel(instance);
    if (!connected || !*connected)
        throw std::runtime_error("can't connect: " + (connected ? "nothing listens" : connected.error()));
    std::optional<core::ipc::Connection>& client = *connected;
    auto served = core::ipc::accept_channel_client(*server);
    if (!served)
        throw std::runtime_error("nothing accepted");
    return ChannelPair{instance, std::move(server), std::move(*client), std::move(*served)};
}

}  // namespace zephrakon::test
