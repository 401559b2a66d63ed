#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>

#include "service/web/web_apps.h"
#include "service/web/web_pools.h"

// The one loop that drives the PHP pools and the app runners: it waits up to 200 ms, without the
// lock, on a watch of the sleeping pools' sockets, the running workers' exits and the apps' front
// sockets, wakes a pool whose socket has a connection waiting, replaces an ended worker at once,
// hands an app's waiting connections to its runner (without the lock), and checks every pool and
// app once a second. The web service runs it on its supervisor thread with its own steps hooked
// in; a program that serves PHP without nginx (the pool benchmark, the pool tests) runs the same
// loop through a pool host.
namespace zephrakon::service {

// Named in the pool benchmark's figures, so that they say which loop they measured.
inline constexpr std::string_view PoolLoopName = "the web front's pool loop (run_pool_loop)";

struct PoolLoopHooks {
    // Under the lock once a second, after the pools' check.
    std::function<void(std::chrono::steady_clock::time_point now)> each_second;
    // Under the lock at the first pass `recheck_every` after the last one; never when empty.
    std::chrono::seconds recheck_every{0};
    std::function<void()> recheck;
    // The app runners, whose front sockets join the wait and which are checked with the pools;
    // guarded by the same mutex. Null: none.
    WebApps* apps = nullptr;
};

// Runs on the calling thread until `stop` is set, which it sees within one wait. `mutex` guards
// the pools and whatever the hooks touch; `pools` may be null, and the hooks are paced all the same.
void run_pool_loop(std::mutex& mutex, WebPools* pools, std::int64_t idle_seconds, const PoolLoopHooks& hooks,
                   const std::atomic<bool>& stop);

}  // namespace zephrakon::service
