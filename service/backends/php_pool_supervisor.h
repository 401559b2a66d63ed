#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/steady_clock.h"
#include "service/backends/php_pools.h"

// A thread that drives a set of pools on its own: waits up to 200 ms on the sockets of the pools
// that aren't running and on the exits of the running pools' workers, wakes a pool whose socket
// has a connection waiting, replaces an ended worker at once, and checks every pool once a second. For a program that serves PHP without the web front's supervisor (the pool
// benchmark, tests). Workers die with this thread's process.
namespace zephrakon::core {

class PhpPoolSupervisor {
public:
    PhpPoolSupervisor(std::filesystem::path web_folder, std::int64_t idle_seconds);
    PhpPoolSupervisor(const PhpPoolSupervisor&) = delete;
    PhpPoolSupervisor& operator=(const PhpPoolSupervisor&) = delete;
    // Stops the thread, then every pool.
    ~PhpPoolSupervisor();

    void reload(const std::vector<PhpPoolPlan>& plans);
    [[nodiscard]] nlohmann::json status();

private:
    void run();

    std::mutex lock_;               // guards pools_
    PhpPools pools_;
    std::int64_t idle_seconds_;     // passed to every check
    std::atomic<bool> stopping_ {false};
    std::thread thread_;            // last: starts once everything above is ready
};

}  // namespace zephrakon::core
