#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>

namespace zephrakon::service {

// What a size walk found.
struct FolderSize {
    std::int64_t bytes = 0;  // the sizes of the plain files found
    std::int64_t files = 0;  // how many plain files were found
    bool complete = true;    // false when the walk stopped at its deadline
};

// Sums the plain files below `folder` without entering or counting links. The clock is read once
// every 64 entries; once the deadline has passed the walk stops and answers what it has counted.
// Folders that can't be opened and sizes that can't be read add nothing. Takes no lock.
[[nodiscard]] FolderSize folder_size(const std::filesystem::path& folder,
                                     std::chrono::steady_clock::time_point deadline);

}  // namespace zephrakon::service
