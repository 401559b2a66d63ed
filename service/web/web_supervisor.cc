/*
 * Keeps the web front going in the background: the pool loop is handed a check for an nginx
 * process that has ended, and a recheck that reloads and then empties oversized site logs.
 */
#include <chrono>
#include <system_error>

#include "core/settings/data_folder.h"
#include "service/web/pool_loop.h"
#include "service/web/web_service.h"

namespace zephrakon::service {
using namespace core;

namespace {

// An nginx that ran longer than this before ending starts the failure count again at 1.
constexpr std::chrono::seconds LongRun{60};
constexpr int MostFailures = 5;
constexpr std::uintmax_t SiteLogLimit = 1048576;

}  // namespace

void WebService::supervise()
{
    PoolLoopHooks hooks;
    hooks.each_second = [this](SteadyTime now) {
        if (front_.process && !front_.process->running())
            handle_nginx_exit_locked(now);
    };
    hooks.recheck_every = std::chrono::seconds(options_.recheck_seconds);
    hooks.apps = apps_.get();
    hooks.recheck = [this] {
        reload_locked();
        trim_site_logs_locked();
    };
    run_pool_loop(mutex_, pools_.get(), options_.idle_seconds, hooks, stop_requested_);
}

void WebService::handle_nginx_exit_locked(SteadyTime now)
{
    const std::string tail = nginx_log_tail(nginx_error_log(web_folder_));
    front_.error = "nginx stopped: " + tail;
    // With no process left, the check in supervise doesn't report the same exit again.
    front_.process.reset();
    applied_.conf.clear();
    // Quick exits in a row give waits of 2, 4, 8, 16 and 32 seconds, and then 32 each time.
    front_.failures = now - front_.started_at > LongRun ? 1 : std::min(front_.failures + 1, MostFailures);
    front_.retry_at = now + std::chrono::seconds(1LL << front_.failures);
}

void WebService::trim_site_logs_locked()
{
    for (const auto& [name, site] : sites_) {
        const std::filesystem::path log = site_log_path(web_folder_, name);
        std::error_code code;
        const std::uintmax_t size = std::filesystem::file_size(log, code);
        // A missing log sets `code` and is skipped. A large one is cut to zero length in place, so
        // a program that has it open goes on writing to the same file.
        if (!code && size > SiteLogLimit)
            std::filesystem::resize_file(log, 0, code);
    }
}

}  // namespace zephrakon::service
