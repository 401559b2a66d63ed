#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/support/environment_guard.h"
#include "tests/support/fake_service.h"
#include "tests/support/wait_until.h"
#include "window/worker/service_worker.h"

namespace zephrakon::test {

// A worker for a window under test, connected to a stand-in service of a private instance that
// answers every request with an empty result. It numbers the window's requests as the program's
// worker does, so that a test hands the window its replies under the ids the pages wait on.
class StandInWorker {
public:
    StandInWorker()
        : service_("stand-in",
                   [](const nlohmann::json& request) { return result_reply_for(request, nlohmann::json::object()); })
    {
        // The worker reads the instance as its thread starts: the variable is put back once it is connected.
        EnvironmentGuard environment;
        environment.set("ZEPHRAKON_INSTANCE", service_.instance_value());
        worker_ = std::make_unique<window::ServiceWorker>([](std::uint32_t) { return true; }, 0x8002,
                                                          window::UiLanguage::english);
        if (!wait_until([this] { return worker_->take_snapshot().state == window::ConnectionState::connected; },
                        std::chrono::seconds(20)))
            throw std::runtime_error("the worker didn't connect to its stand-in service");
    }

    [[nodiscard]] window::ServiceWorker& worker() { return *worker_; }
    // The id the worker gives the next request the window sends.
    [[nodiscard]] window::RequestId next_request() { return worker_->push_command(window::Command{}) + 1; }

private:
    FakeService service_;
    std::unique_ptr<window::ServiceWorker> worker_;  // gone before the service
};

}  // namespace zephrakon::test
