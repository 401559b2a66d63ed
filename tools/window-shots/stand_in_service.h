#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "core/ipc/server.h"

// A service of a private instance that answers every request with a refusal, for the settings
// window's worker: it numbers the pages' requests as it does for the real program and starts no
// service of its own, while the pictures get the replies they show straight from the tool.
namespace zephrakon::window {

class StandInService {
public:
    // Serves the instance named by `value` (what ZEPHRAKON_INSTANCE holds); none when it can't.
    [[nodiscard]] static std::unique_ptr<StandInService> open(const std::string& value);
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;
    ~StandInService();

private:
    explicit StandInService(std::unique_ptr<core::ipc::Server> server);
    void serve();

    std::unique_ptr<core::ipc::Server> server_;
    std::thread thread_;
};

}  // namespace zephrakon::window
