#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>

#include "platform/fs/folder_identity.h"

// Whether a served folder holds a PHP file, kept per folder while the folder's listing is the same
// version (its inode and change times), so that listing the projects every two seconds doesn't
// read every project's folder again. An answer is kept only when it follows from the listing
// alone and the folder's listing wasn't changed in the last second (file-system clocks step coarser than
// their nanoseconds). Any thread.
namespace zephrakon::service {

class PhpFileCache {
public:
    [[nodiscard]] bool has_php_file(const std::filesystem::path& folder, bool fallback);
    // This cache as the planner's check (site_planner.h's PhpFileCheck); the cache must outlive it.
    [[nodiscard]] std::function<bool(const std::filesystem::path&, bool)> as_check()
    {
        return [this](const std::filesystem::path& folder, bool fallback) { return has_php_file(folder, fallback); };
    }
    // How many answers so far were found afresh and not kept; an answer kept from a list is sound
    // only while this doesn't change.
    [[nodiscard]] std::uint64_t unkept_answers() const { return unkept_answers_.load(); }

private:
    struct Known {
        platform::FileVersion version;
        bool found = false;
    };
    std::mutex lock_;
    std::map<std::filesystem::path, Known> known_;
    std::atomic<std::uint64_t> unkept_answers_{0};
};

}  // namespace zephrakon::service
