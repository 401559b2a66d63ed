#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/php/php_pool_plan.h"
#include "core/php/php_pool_status.h"
#include "service/web/web_pools.h"

// PHP pools served without nginx: the service's pools driven by the web front's own pool loop on a
// thread of this host, so that the pool benchmark and the pool tests run what the service runs.
// Workers end with that thread, and so with the process however it ends.
namespace zephrakon::service {

class PhpPoolHost {
public:
    PhpPoolHost(const std::filesystem::path& web_folder, std::int64_t idle_seconds);
    PhpPoolHost(const PhpPoolHost&) = delete;
    PhpPoolHost& operator=(const PhpPoolHost&) = delete;
    // Ends the loop, then every pool.
    ~PhpPoolHost();

    // Makes or updates the planned pools and releases the others at once.
    void reload(const std::vector<core::PhpPoolPlan>& plans);
    // Each pool's status, in name order.
    [[nodiscard]] std::vector<core::PhpPoolStatus> status();

private:
    std::mutex mutex_;  // guards pools_ for the loop and the calls above
    std::unique_ptr<WebPools> pools_;
    std::atomic<bool> stop_{false};
    std::thread loop_;  // last: starts once everything above is ready
};

}  // namespace zephrakon::service
