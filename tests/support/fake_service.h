#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "core/ipc/server.h"

namespace zephrakon::test {

// What a stand-in service answers to one request: the whole reply object, or null to drop the
// connection without a reply.
using FakeAnswer = std::function<nlohmann::json(const nlohmann::json& request)>;

// A reply with the request's id and `result`; one with `code` and `message` as an error.
[[nodiscard]] nlohmann::json result_reply_for(const nlohmann::json& request, nlohmann::json result);
[[nodiscard]] nlohmann::json error_reply_for(const nlohmann::json& request, const std::string& code,
                                             const std::string& message);

// A stand-in for zephrakond listening on its own private instance: takes one connection after
// another and answers each request through `answer`. close_channel() lets the name go (as a
// service does when it quits); it may be called from inside `answer`'s thread after a reply.
class FakeService {
public:
    FakeService(const char* tag, FakeAnswer answer);
    FakeService(const FakeService&) = delete;
    FakeService& operator=(const FakeService&) = delete;
    ~FakeService();

    // "zephrakond-" + `instance_value()`.
    [[nodiscard]] const std::string& instance() const { return instance_; }
    // What ZEPHRAKON_INSTANCE must hold for a client to find it.
    [[nodiscard]] std::string instance_value() const { return instance_.substr(std::string("zephrakond-").size()); }

    // Stops listening after the reply that is being written; the name then vanishes.
    void close_channel_after_reply() { close_after_reply_ = true; }

private:
    void serve();

    std::string instance_;
    FakeAnswer answer_;
    std::mutex mutex_;                           // guards server_ between the thread and the destructor
    std::unique_ptr<core::ipc::Server> server_;  // empty once the channel was let go
    std::atomic<bool> close_after_reply_{false};
    std::thread thread_;
};

}  // namespace zephrakon::test
