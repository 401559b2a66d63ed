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

#include "core/result/result.h"
#include "service/runtimes/http_transport.h"
#include "service/runtimes/runtime_list.h"

namespace zephrakon::service {
using namespace core;

// Where the update checks get the runtime list; the wiring implements it over the runtime service.
// Called on the update service's worker thread.
class ManifestSource {
public:
    virtual ~ManifestSource() = default;

    // A freshly fetched and accepted runtime list, or why there is none.
    [[nodiscard]] virtual Result<Manifest> fetch_manifest() = 0;
};

struct UpdateServiceOptions {
    std::filesystem::path data_folder;
    std::string version;                        // the running program's version, "0.1.0"
    std::string platform;                       // compared with the app entry's platform
    std::unique_ptr<ManifestSource> manifests;  // none: updates aren't available
    std::function<std::int64_t()> clock;        // seconds since 1970 UTC; empty: the system clock
    std::int64_t first_delay_ms = 60'000;
    std::int64_t repeat_ms = 86'400'000;
};

enum class UpdateState : std::uint8_t { idle = 0, checking = 1, downloading = 2, ready = 3, failed = 4 };

// "idle", "checking", "downloading", "ready", "failed".
[[nodiscard]] std::string_view update_state_name(UpdateState state);

// The update service as updates.status shows it.
struct UpdateStatus {
    UpdateState state = UpdateState::idle;  // failed while updates aren't available
    bool available = false;
    std::string current;                        // the running program's version
    std::optional<AppRelease> release;          // the newer release last found
    std::optional<std::uint64_t> done;          // bytes received while downloading, the size once ready
    std::optional<std::filesystem::path> file;  // the verified package once ready
    std::optional<std::int64_t> last_checked;   // the last check that got a runtime list
    std::string error;                          // why, when failed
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
    [[nodiscard]] Result<void> request_check();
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
