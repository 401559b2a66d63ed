#include "service/web/pool_loop.h"

#include <memory>
#include <vector>

#include "core/system/steady_clock.h"
#include "platform/fs/descriptor_wait.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::chrono::milliseconds PoolPassWait{200};
constexpr std::chrono::seconds CheckEvery{1};

}  // namespace

void run_pool_loop(std::mutex& mutex, WebPools* pools, std::int64_t idle_seconds, const PoolLoopHooks& hooks,
                   const std::atomic<bool>& stop)
{
    auto last_check = std::chrono::steady_clock::now();
    auto last_recheck = last_check;
    while (!stop) {
        // The watch keeps the watched pools alive while the wait runs without the lock, even when a
        // reload drops them meanwhile. Besides the sleeping pools' sockets it holds the running
        // workers' exits, so a php-cgi that served its request limit is replaced at once.
        std::unique_ptr<WebPools::Watch> watch;
        std::unique_ptr<WebApps::Watch> app_watch;
        std::vector<int> descriptors;
        {
            std::lock_guard lock(mutex);
            if (pools != nullptr) {
                watch = pools->watch();
                descriptors = watch->descriptors;
            }
            if (hooks.apps != nullptr) {
                app_watch = hooks.apps->watch();
                descriptors.insert(descriptors.end(), app_watch->descriptors.begin(), app_watch->descriptors.end());
            }
        }
        const std::vector<std::size_t> ready = platform::wait_descriptors(descriptors, PoolPassWait);
        if (stop)
            return;
        const std::size_t pool_count = watch ? watch->descriptors.size() : 0;
        std::vector<std::size_t> pools_ready;
        std::vector<std::size_t> apps_ready;
        for (const std::size_t position : ready) {
            if (position < pool_count)
                pools_ready.push_back(position);
            else
                apps_ready.push_back(position - pool_count);
        }
        // The apps' connections are taken before the lock: the watch holds their runners, which
        // guard themselves, so a reload or a status under the lock doesn't hold them up.
        if (hooks.apps != nullptr && !apps_ready.empty())
            hooks.apps->ready(*app_watch, apps_ready);
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex);
        if (pools != nullptr && !pools_ready.empty())
            pools->ready(*watch, pools_ready, steady_ns(now), idle_seconds);
        if (now - last_check >= CheckEvery) {
            last_check = now;
            if (pools != nullptr)
                pools->check(steady_ns(now), idle_seconds);
            if (hooks.apps != nullptr)
                hooks.apps->check(steady_ns(now), idle_seconds);
            if (hooks.each_second)
                hooks.each_second(now);
        }
        if (hooks.recheck && now - last_recheck >= hooks.recheck_every) {
            last_recheck = now;
            hooks.recheck();
        }
    }
}

}  // namespace zephrakon::service
