#include "service/web/pool_loop.h"

#include <memory>
#include <vector>

#include "core/steady_clock.h"
#include "platform/fs/descriptor_wait.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::chrono::milliseconds kPassWait{200};
constexpr std::chrono::seconds kCheckEvery{1};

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
        // FIXME: the app runners' front sockets join this wait once app runners exist.
        std::unique_ptr<WebPools::Watch> watch;
        {
            std::lock_guard lock(mutex);
            if (pools != nullptr)
                watch = pools->watch();
        }
        const std::vector<std::size_t> ready =
            platform::wait_descriptors(watch ? watch->descriptors : std::vector<int>{}, kPassWait);
        if (stop)
            return;
        const auto now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex);
        if (pools != nullptr && !ready.empty())
            pools->ready(*watch, ready, steady_ns(now), idle_seconds);
        if (now - last_check >= kCheckEvery) {
            last_check = now;
            if (pools != nullptr)
                pools->check(steady_ns(now), idle_seconds);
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
