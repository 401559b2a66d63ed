/*
 * Answers each message on the instance's channel with the same "unavailable" error, on a thread
 * that lives as long as the object. Clients are served one after another: the next is accepted
 * once the current one's messages end or a reply can't be written.
 */
#include "stand_in_service.h"

#include <nlohmann/json.hpp>

#include "core/ipc/framing.h"

namespace zephrakon::window {

std::unique_ptr<StandInService> StandInService::open(const std::string& value)
{
    auto opened = core::ipc::open_channel_server("zephrakond-" + value);
    if (!opened || !*opened)
        return nullptr;
    return std::unique_ptr<StandInService>(new StandInService(std::move(*opened)));
}

// `server_` is declared before `thread_`, so it's set by the time `serve` starts using it.
StandInService::StandInService(std::unique_ptr<core::ipc::Server> server)
    : server_(std::move(server))
    , thread_([this] { serve(); })
{
}

StandInService::~StandInService()
{
    // Stopping comes first: `join` would otherwise wait for a thread still blocked in its accept
    // loop.
    server_->stop();
    thread_.join();
}

void StandInService::serve()
{
    while (auto connection = core::ipc::accept_channel_client(*server_)) {
        while (auto text = core::ipc::read_message(*connection)) {
            // Exceptions are off, so text that isn't JSON gives a value that is no object and is
            // answered with id 0, as is an object without an id.
            auto request = nlohmann::json::parse(*text, nullptr, false);
            const auto id = request.is_object() ? request.value("id", nlohmann::json(0)) : nlohmann::json(0);
            nlohmann::json reply = {
                {"v", 1}, {"id", id}, {"error", {{"code", "unavailable"}, {"message", "window-shots has no service"}}}};
            if (!core::ipc::write_message(*connection, reply.dump()))
                break;
        }
    }
}

}  // namespace zephrakon::window
