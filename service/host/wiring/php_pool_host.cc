/*
 * Runs the pools on a thread of its own, which drives them through run_pool_loop, while callers
 * reload and query them under the same mutex. Destruction must join that thread before stopping
 * the pools.
 */
#include "service/host/wiring/php_pool_host.h"

#include "core/system/steady_clock.h"
#include "service/host/wiring/php_pools_for_web.h"
#include "service/web/pool_loop.h"

namespace zephrakon::service {
using namespace core;

PhpPoolHost::PhpPoolHost(const std::filesystem::path& web_folder, std::int64_t idle_seconds)
    : pools_(make_web_pools(web_folder, nullptr))
{
    // A null ledger was passed above, so no worker group is noted.
    loop_ = std::thread([this, idle_seconds] { run_pool_loop(mutex_, pools_.get(), idle_seconds, {}, stop_); });
}

PhpPoolHost::~PhpPoolHost()
{
    stop_ = true;
    loop_.join();
    std::lock_guard lock(mutex_);
    pools_->stop();
}

void PhpPoolHost::reload(const std::vector<PhpPoolPlan>& plans)
{
    std::lock_guard lock(mutex_);
    pools_->reload(plans, steady_now_ns());
    pools_->retire_unplanned();
}

std::vector<PhpPoolStatus> PhpPoolHost::status()
{
    std::lock_guard lock(mutex_);
    return pools_->status(steady_now_ns());
}

}  // namespace zephrakon::service
