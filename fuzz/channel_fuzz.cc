// The channel as a client's bytes reach the service: the framing, the request envelope, the
// dispatch and the replies of a service that has no data folder; and the envelope's promises for
// each message of the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "core/ipc/channel_client.h"
#include "core/ipc/framing.h"
#include "core/ipc/server.h"
#include "core/protocol/reply.h"
#include "core/protocol/request.h"
#include "fuzz/support/fuzz_check.h"
#include "platform/channel/channel_socket.h"
#include "service/host/requests/method_table.h"
#include "service/host/service.h"
#include "tests/support/channel_pair.h"

namespace {

using namespace zephrakon;

struct Channel {
    std::string instance;
    std::unique_ptr<core::ipc::Server> server;
};

// One listener for the whole run; each input gets a connection of its own.
Channel& channel()
{
    static Channel made = [] {
        Channel fresh{test::private_instance("fuzz"), nullptr};
        auto opened = core::ipc::open_channel_server(fresh.instance);
        ZEPHRAKON_FUZZ_CHECK(opened && *opened, "the channel can't be opened");
        fresh.server = std::move(*opened);
        return fresh;
    }();
    return made;
}

// The client sends the bytes and ends its writing, then reads replies until the service closes.
void serve_bytes(const std::uint8_t* data, std::size_t size)
{
    Channel& open = channel();
    auto connected = core::ipc::connect_channel(open.instance);
    ZEPHRAKON_FUZZ_CHECK(connected && connected->has_value(), "no client connection");
    std::optional<core::ipc::Connection>& client = *connected;
    auto served = core::ipc::accept_channel_client(*open.server);
    ZEPHRAKON_FUZZ_CHECK(served.has_value(), "nothing accepted");
    std::thread sender([&client, data, size] {
        (void)client->write_all(data, size);
        platform::shut_down_channel_writes(client->socket());
        while (core::ipc::read_message(*client)) { }
    });
    service::Service host;
    host.methods = service::method_table();
    host.serve_client(*served);
    sender.join();
}

void check_envelope(std::string_view text)
{
    const auto reading = core::protocol::read_request(text);
    const auto& request = reading.request;
    if (!request) {
        const auto& code = request.refusal().code;
        ZEPHRAKON_FUZZ_CHECK(code == "bad_request" || code == "unsupported_version", "an unknown refusal code");
        ZEPHRAKON_FUZZ_CHECK(reading.refused_id == core::protocol::request_id(text), "two ids for one refused text");
        (void)core::protocol::error_reply(reading.refused_id, code, request.error());
        return;
    }
    ZEPHRAKON_FUZZ_CHECK(core::protocol::is_valid_method_name(request->method), "an accepted method name is invalid");
    ZEPHRAKON_FUZZ_CHECK(request->params.is_object(), "accepted params are not an object");
    // What a handler may do with accepted params: copy them and write them into a reply.
    const nlohmann::json copy = request->params;
    (void)core::protocol::result_reply(request->id, copy);
}

// The message bodies of the bytes as the framing splits them, up to the first bad length.
void check_messages(std::string_view bytes)
{
    while (bytes.size() >= 4) {
        const auto byte = [&bytes](std::size_t at) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]));
        };
        const std::uint32_t length = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
        if (length > core::ipc::MaxMessageBytes || length > bytes.size() - 4)
            return;
        check_envelope(bytes.substr(4, length));
        bytes.remove_prefix(4 + length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    serve_bytes(data, size);
    check_messages(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
