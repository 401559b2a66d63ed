#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/runtimes/http_transport.h"
#include "service/runtimes/manifest_source.h"
#include "service/runtimes/update_status.h"

namespace zephrakon::service {

struct UpdateServiceOptions {
    std::filesystem::path data_folder;
    std::string version;                        // the running program's version, "0.1.0"
    std::string platform;                       // compared with the app entry's platform
    std::unique_ptr<ManifestSource> manifests;  // none: updates aren't available
    std::function<std::int64_t()> clock;        // seconds since 1970 UTC; empty: the system clock
    std::int64_t first_delay_ms = 60'000;
    std::int64_t repeat_ms = 86'400'000;
};

// Keeps the product's next installer package ready in the data folder's updates folder: checks
// the runtime list's app entry a while after start and then daily, downloads a newer package for
// this platform, verified by size and SHA-256, and reports. It never installs anything. The
// state lives under one mutex, never held across a fetch or a download.
class UpdateService {
public:
    // Deletes leftover ".part" files of the updates folder. No thread starts yet.
    UpdateService(UpdateServiceOptions options, std::shared_ptr<HttpTransport> transport);
    UpdateService(const UpdateService&) = delete;
    UpdateService& operator=(const UpdateService&) = delete;
    // Stops, then waits for the worker.
    ~UpdateService();

    // Starts the worker, unless updates are unavailable, it runs already or the service stops.
    void start();
    // updates.check: refused with "updates aren't available on this platform yet" or "Zephrakon is
    // stopping"; otherwise a check is asked for (unless one is under way).
    [[nodiscard]] base::Result<void> request_check();
    // updates.cancel: true when a download was under way and is now being cancelled.
    [[nodiscard]] bool cancel();
    // What updates.status answers.
    [[nodiscard]] UpdateStatus status() const;
    // Asks the worker to end at its next wait and cancels a download; doesn't wait.
    void stop();

    // One check; only on the worker thread (tests call it directly on an unstarted service).
    void check_now();

private:
    void run();
    [[nodiscard]] bool available() const;
    [[nodiscard]] std::int64_t now_seconds() const;

    const UpdateServiceOptions options_;
    const std::shared_ptr<HttpTransport> transport_;  // shared with the runtime service; may be empty
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // a check request or stop
    UpdateState state_ = UpdateState::idle;
    std::optional<AppRelease> release_;         // the newer release last found
    std::uint64_t done_ = 0;                    // bytes of the package received, its size when ready
    std::filesystem::path ready_file_;          // the verified package, empty unless ready
    std::optional<std::int64_t> last_checked_;  // the last check that got a runtime list
    std::string last_error_;
    bool check_requested_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancel_download_{false};  // read by the download without the lock
    std::thread worker_;
};

}  // namespace zephrakon::service
