#include <chrono>
#include <system_error>
#include <thread>
#include <vector>

#include "core/steady_clock.h"
#include "platform/fs/descriptor_wait.h"
#include "service/web/web_service.h"

namespace zephrakon::core {

namespace {

constexpr std::chrono::milliseconds kPassWait{200};
constexpr std::chrono::seconds kCheckEvery{1};
constexpr std::chrono::seconds kLongRun{60};
constexpr int kMostFailures = 5;
constexpr std::uintmax_t kSiteLogLimit = 1048576;

}  // namespace

void WebService::supervise() {
    if (stop_requested_) return;
    SteadyTime last_check = std::chrono::steady_clock::now();
    SteadyTime last_reload = last_check;
    while (!stop_requested_) {
        // The watch keeps the watched pools alive while the wait runs without the lock, even when a
        // reload drops them meanwhile. Besides the sleeping pools' sockets it holds the running
        // workers' exits, so a php-cgi that served its request limit is replaced at once.
        // FIXME: the app runners' front sockets join this wait once app runners exist.
        std::unique_ptr<WebPools::Watch> watch;
        {
            std::lock_guard lock(mutex_);
            if (pools_) watch = pools_->watch();
        }
        const std::vector<std::size_t> ready =
            platform::wait_descriptors(watch ? watch->descriptors : std::vector<int>{}, kPassWait);
        if (stop_requested_) return;
        const SteadyTime now = std::chrono::steady_clock::now();
        std::lock_guard lock(mutex_);
        if (pools_ && !ready.empty()) pools_->ready(*watch, ready, steady_ns(now), options_.idle_seconds);
        if (now - last_check >= kCheckEvery) {
            last_check = now;
            if (pools_) pools_->check(steady_ns(now), options_.idle_seconds);
            if (nginx_ && !nginx_->running()) handle_nginx_exit_locked(now);
        }
        if (now - last_reload >= std::chrono::seconds(options_.recheck_seconds)) {
            last_reload = now;
            reload_locked();
            trim_site_logs_locked();
        }
    }
}

void WebService::handle_nginx_exit_locked(SteadyTime now) {
    const std::string tail = nginx_log_tail(nginx_logs_folder(web_folder_) / "nginx-error.log");
    nginx_error_ = "nginx stopped: " + tail;
    nginx_.reset();
    applied_conf_.clear();
    failures_ = now - started_at_ > kLongRun ? 1 : std::min(failures_ + 1, kMostFailures);
    retry_at_ = now + std::chrono::seconds(1LL << failures_);
}

void WebService::trim_site_logs_locked() {
    for (const auto& [name, site] : sites_) {
        const std::filesystem::path log = site_log_path(web_folder_, name);
        std::error_code code;
        const std::uintmax_t size = std::filesystem::file_size(log, code);
        if (!code && size > kSiteLogLimit) std::filesystem::resize_file(log, 0, code);
    }
}

}  // namespace zephrakon::core
