/*
 * Runs a small service on its own thread: it accepts one client at a time, passes each parsed
 * message to the answer function and writes back what that returns. The loop ends when accepting
 * fails, which the destructor brings about by stopping the server, or after a reply once closing
 * was asked for.
 */
#include "tests/support/fake_service.h"

#include <stdexcept>

#include "core/ipc/framing.h"
#include "tests/support/channel_pair.h"

namespace zephrakon::test {

using nlohmann::json;

json result_reply_for(const json& request, json result)
{
    // `request` must be a JSON object, since value() throws on other kinds; a missing id becomes
    // 0.
    return {{"v", 1}, {"id", request.value("id", 0)}, {"result", std::move(result)}};
}

json error_reply_for(const json& request, const std::string& code, const std::string& message)
{
    return {{"v", 1}, {"id", request.value("id", 0)}, {"error", {{"code", code}, {"message", message}}}};
}

FakeService::FakeService(const char* tag, FakeAnswer answer)
    : instance_(private_instance(tag))
    , answer_(std::move(answer))
{
    auto opened = core::ipc::open_channel_server(instance_);
    if (!opened || !*opened)
        throw std::runtime_error("can't open the channel server: " +
                                 (opened ? "it is served already" : opened.error()));
    server_ = std::move(*opened);
    // Started last, because serve() uses server_ at once. A throw above leaves no thread to join.
    thread_ = std::thread([this] { serve(); });
}

FakeService::~FakeService()
{
    {
        std::lock_guard lock(mutex_);
        // Null when the thread has already let the channel go.
        if (server_)
            server_->stop();
    }
    thread_.join();
}

void FakeService::serve()
{
    for (;;) {
        // Only this thread resets server_, so it may use the pointer without the lock.
        auto connection = core::ipc::accept_channel_client(*server_);
        if (!connection)
            return;
        while (auto text = core::ipc::read_message(*connection)) {
            // Text that isn't JSON reaches the answer function as a discarded value, not as an
            // exception.
            json reply = answer_(json::parse(*text, nullptr, false));
            if (reply.is_null() || !core::ipc::write_message(*connection, reply.dump()))
                break;
            if (close_after_reply_) {
                std::lock_guard lock(mutex_);
                server_.reset();
                return;
            }
        }
    }
}

}  // namespace zephrakon::test
