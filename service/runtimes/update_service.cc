#include "service/runtimes/update_service.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "core/numbers/version.h"
#include "core/settings/data_folder.h"
#include "service/runtimes/app_package.h"
#include "service/runtimes/file_download.h"
#include "service/runtimes/runtime_entries.h"
#include "service/runtimes/update_files.h"

namespace zephrakon::service {
using namespace core;

namespace {

constexpr std::int64_t DefaultFirstDelayMs = 60'000;

bool is_newer(const AppRelease& release, const std::string& running)
{
    const auto offered = parse_version(release.version);
    const auto current = parse_version(running);
    return offered && current && compare_versions(*offered, *current) > 0;
}

}  // namespace

UpdateService::UpdateService(UpdateServiceOptions options, std::shared_ptr<HttpTransport> transport)
    : options_(std::move(options))
    , transport_(std::move(transport))
{
    remove_partial_update_files(DataFolder(options_.data_folder).updates());
}

UpdateService::~UpdateService()
{
    stop();
    if (worker_.joinable())
        worker_.join();
}

bool UpdateService::available() const
{
    return transport_ != nullptr && options_.manifests != nullptr;
}

std::int64_t UpdateService::now_seconds() const
{
    if (options_.clock)
        return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void UpdateService::start()
{
    std::lock_guard lock(mutex_);
    if (!available() || worker_.joinable() || stopping_)
        return;
    worker_ = std::thread([this] { run(); });
}

void UpdateService::stop()
{
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        cancel_download_ = true;
    }
    wake_.notify_all();
}

void UpdateService::run()
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.first_delay_ms);
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait_until(lock, deadline,
                         [&] { return stopping_ || check_requested_ || std::chrono::steady_clock::now() >= deadline; });
        if (stopping_)
            return;
        check_requested_ = false;
        const auto started = std::chrono::steady_clock::now();
        lock.unlock();
        std::string failure;
        try {
            check_now();
        } catch (const std::exception& error) {
            failure = std::string("unexpected error: ") + error.what();
        } catch (...) {
            failure = "unexpected error";
        }
        lock.lock();
        if (!failure.empty()) {
            state_ = UpdateState::failed;
            last_error_ = failure;
            done_ = 0;
            ready_file_.clear();
        }
        deadline = started + std::chrono::milliseconds(options_.repeat_ms);
    }
}

void UpdateService::check_now()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return;
        if (state_ != UpdateState::ready)
            state_ = UpdateState::checking;
        last_error_.clear();
        cancel_download_ = false;
    }
    const base::Result<Manifest> manifest = options_.manifests->fetch_manifest();
    if (!manifest) {
        std::lock_guard lock(mutex_);
        if (state_ != UpdateState::ready) {
            state_ = UpdateState::failed;
            last_error_ = manifest.error().empty() ? "the runtime list can't be read" : manifest.error();
            done_ = 0;
            ready_file_.clear();
        }
        return;
    }

    const std::filesystem::path folder = DataFolder(options_.data_folder).updates();
    const bool newer =
        manifest->app && manifest->app->platform == options_.platform && is_newer(*manifest->app, options_.version);
    if (!newer) {
        remove_other_update_files(folder, "");
        std::lock_guard lock(mutex_);
        last_checked_ = now_seconds();
        state_ = UpdateState::idle;
        release_.reset();
        done_ = 0;
        ready_file_.clear();
        return;
    }

    const AppRelease& release = *manifest->app;
    const std::string name = installer_file_name(release);
    remove_other_update_files(folder, name);
    const std::filesystem::path destination = folder / name;
    const RuntimeFile entry = app_release_file(release);
    if (const auto digest = file_sha256(destination); digest && file_matches(entry, *digest)) {
        std::lock_guard lock(mutex_);
        last_checked_ = now_seconds();
        release_ = release;
        state_ = UpdateState::ready;
        done_ = release.size;
        ready_file_ = destination;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        last_checked_ = now_seconds();
        release_ = release;
        state_ = UpdateState::downloading;
        done_ = 0;
        ready_file_.clear();
    }
    DownloadOptions download;
    download.cancel = &cancel_download_;
    download.progress = [this](const DownloadProgress& progress) {
        std::lock_guard lock(mutex_);
        done_ = progress.received;
        return !cancel_download_.load();
    };
    const DownloadResult result = download_file(*transport_, entry, destination, download);

    std::lock_guard lock(mutex_);
    if (result.cancelled || cancel_download_) {
        state_ = UpdateState::idle;
        done_ = 0;
    } else if (!result.ok) {
        state_ = UpdateState::failed;
        last_error_ = result.error;
        done_ = 0;
    } else {
        state_ = UpdateState::ready;
        done_ = release.size;
        ready_file_ = destination;
    }
}

base::Result<void> UpdateService::request_check()
{
    if (!available())
        return base::failed("updates aren't available on this platform yet");
    {
        std::lock_guard lock(mutex_);
        if (stopping_)
            return base::failed("Zephrakon is stopping");
        if (state_ == UpdateState::idle || state_ == UpdateState::ready || state_ == UpdateState::failed)
            check_requested_ = true;
    }
    wake_.notify_all();
    return base::succeeded();
}

bool UpdateService::cancel()
{
    std::lock_guard lock(mutex_);
    if (state_ != UpdateState::downloading)
        return false;
    cancel_download_ = true;
    return true;
}

UpdateStatus UpdateService::status() const
{
    std::lock_guard lock(mutex_);
    UpdateStatus status;
    status.available = available();
    status.state = status.available ? state_ : UpdateState::failed;
    status.current = options_.version;
    status.release = release_;
    if (release_ && (state_ == UpdateState::downloading || state_ == UpdateState::ready))
        status.done = done_;
    if (release_ && state_ == UpdateState::ready)
        status.file = ready_file_;
    status.last_checked = last_checked_;
    if (!status.available)
        status.error = "updates aren't available on this platform yet";
    else if (state_ == UpdateState::failed)
        status.error = last_error_;
    return status;
}

}  // namespace zephrakon::service
