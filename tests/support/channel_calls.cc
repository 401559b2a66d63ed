/*
 * Opens client connections to a service and exchanges single JSON messages over them.
 * connect_served builds on the other three functions: it connects, sends a request and keeps the
 * first connection that gets an answer. Failing to connect throws, while a failed exchange comes
 * back as an empty optional.
 */
#include "tests/support/channel_calls.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "core/ipc/channel_client.h"
#include "core/ipc/framing.h"
#include "tests/support/wait_until.h"

namespace zephrakon::test {

core::ipc::Connection connect_for_test(const std::string& instance)
{
    auto connected = core::ipc::connect_channel(instance);
    // Two failures are told apart: no value carries an error text, and a value holding an empty
    // optional means nothing listens.
    if (!connected || !*connected)
        throw std::runtime_error("can't connect to " + instance + ": " +
                                 (connected ? "nothing listens" : connected.error()));
    std::optional<core::ipc::Connection>& connection = *connected;
    (void)connection->set_time_limit(10000);
    return std::move(*connection);
}

core::ipc::Connection connect_served(const std::string& instance)
{
    std::optional<core::ipc::Connection> served;
    (void)wait_until(
        [&] {
            auto connection = connect_for_test(instance);
            // Returning false destroys this attempt's connection, so the next attempt starts with
            // a fresh one.
            if (!round_trip(connection, request_text(0, "status")))
                return false;
            served = std::move(connection);
            return true;
        },
        std::chrono::seconds(10));
    if (!served)
        throw std::runtime_error("the service at " + instance + " serves no new connection");
    return std::move(*served);
}

std::optional<nlohmann::json> round_trip(core::ipc::Connection& connection, std::string_view text)
{
    if (!core::ipc::write_message(connection, text))
        return std::nullopt;
    auto reply = core::ipc::read_message(connection);
    if (!reply)
        return std::nullopt;
    // With exceptions off, bad JSON yields a discarded value instead of a throw.
    auto value = nlohmann::json::parse(*reply, nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::string request_text(std::int64_t id, std::string_view method)
{
    // Object keys are dumped sorted: request_text(0, "status") gives
    // {"id":0,"method":"status","params":{},"v":1}.
    nlohmann::json request{{"v", 1}, {"id", id}, {"method", method}, {"params", nlohmann::json::object()}};
    return request.dump();
}

}  // namespace zephrakon::test
