/*
 * Runs one background thread that takes turns waiting on the pools' descriptors and acting on what
 * woke it. The wait happens without lock_, so reload and status called from other threads are held
 * up only while the pools are being worked on. Destruction ends the loop first and stops the pools
 * afterwards.
 */
#include "service/backends/php_pool_supervisor.h"

#include <chrono>

#include "platform/fs/descriptor_wait.h"

namespace zephrakon::core {

PhpPoolSupervisor::PhpPoolSupervisor(std::filesystem::path web_folder, std::int64_t idle_seconds)
    : pools_(std::move(web_folder)), idle_seconds_(idle_seconds)
{
    // Set before any reload, since a runner takes this mode when it is made.
    pools_.set_end_with_thread(EndWithThread::yes);
    thread_ = std::thread([this] { run(); });
}

PhpPoolSupervisor::~PhpPoolSupervisor()
{
    stopping_ = true;
    thread_.join();
    std::lock_guard guard(lock_);
    pools_.stop();
}

void PhpPoolSupervisor::reload(const std::vector<PhpPoolPlan>& plans)
{
    std::lock_guard guard(lock_);
    pools_.reload(plans, steady_now_ns());
}

nlohmann::json PhpPoolSupervisor::status()
{
    std::lock_guard guard(lock_);
    return pools_.status(steady_now_ns());
}

void PhpPoolSupervisor::run()
{
    std::int64_t last_check = 0;
    while (!stopping_) {
        PhpPools::Watch watch;
        {
            std::lock_guard guard(lock_);
            watch = pools_.watch();
        }
        std::vector<std::size_t> ready = platform::wait_descriptors(watch.descriptors, std::chrono::milliseconds(200));
        std::lock_guard guard(lock_);
        pools_.ready(watch, ready, steady_now_ns(), idle_seconds_);
        std::int64_t now = steady_now_ns();
        if (now - last_check >= 1'000'000'000) {
            pools_.check(now, idle_seconds_);
            last_check = now;
        }
    }
}

}  // namespace zephrakon::core
