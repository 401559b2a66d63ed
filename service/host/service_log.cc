/*
 * Appends stamped lines to one size-capped file and keeps a single older file beside it. Each
 * write starts afresh, from making the folder to opening the file, so a folder or log removed
 * while the service runs comes back with the next line.
 */
#include "service/host/service_log.h"

#include <chrono>
#include <string>
#include <system_error>

#include "core/settings/data_folder.h"
#include "platform/fs/files.h"
#include "platform/fs/open_files.h"
#include "service/runtimes/utc_time.h"

namespace zephrakon::service {

namespace {

std::int64_t seconds_now()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::filesystem::path service_log_path(const std::filesystem::path& data_folder)
{
    return core::DataFolder(data_folder).service_log();
}

ServiceLog::ServiceLog(std::filesystem::path file, std::uintmax_t max_bytes)
    : file_(std::move(file))
    , max_bytes_(max_bytes)
{
}

void ServiceLog::write(std::string_view text)
{
    const std::string line = iso_time(seconds_now()) + " " + std::string(text) + "\n";
    const std::lock_guard guard(lock_);
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    std::filesystem::permissions(file_.parent_path(), std::filesystem::perms::owner_all, error);
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    // A missing file sets the error, so the first line skips the move. With a cap of 100, a
    // 90-byte file still takes a 10-byte line, while an 11-byte line moves the file away first.
    if (!error && size + line.size() > max_bytes_) {
        std::filesystem::path old = file_;
        old += ".old";
        std::filesystem::rename(file_, old, error);
    }
    auto out = platform::open_for_append(file_);
    if (!out)
        return;
    (void)platform::write_all(*out, line);
}

}  // namespace zephrakon::service
