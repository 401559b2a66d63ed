#include "service/jobs/folder_size.h"

#include <system_error>
#include <vector>

namespace zephrakon::service {

FolderSize folder_size(const std::filesystem::path& folder, std::chrono::steady_clock::time_point deadline)
{
    namespace fs = std::filesystem;
    FolderSize size;
    std::vector<fs::path> pending{folder};
    std::uint64_t entries = 0;
    while (!pending.empty()) {
        const fs::path current = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        fs::directory_iterator entry(current, fs::directory_options::none, error);
        for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
            if (entries++ % 64 == 63 && std::chrono::steady_clock::now() >= deadline) {
                size.complete = false;
                return size;
            }
            std::error_code status_error;
            const fs::file_status status = entry->symlink_status(status_error);
            if (status_error)
                continue;
            if (fs::is_regular_file(status)) {
                std::error_code size_error;
                const std::uintmax_t bytes = entry->file_size(size_error);
                if (size_error)
                    continue;
                size.bytes += static_cast<std::int64_t>(bytes);
                ++size.files;
            } else if (fs::is_directory(status)) {
                pending.push_back(entry->path());
            }
        }
    }
    return size;
}

}  // namespace zephrakon::service
