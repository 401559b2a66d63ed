#include "service/projects/php_file_cache.h"

#include <chrono>
#include <optional>

#include "service/projects/runtime_choice.h"

namespace zephrakon::service {
namespace {

// Folders no longer served are forgotten by starting afresh past this many.
constexpr std::size_t MaxKnownFolders = 4096;

bool settled(const platform::FileVersion& version)
{
    const auto now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return now - version.modified_ns > std::chrono::nanoseconds(std::chrono::seconds(1)).count();
}

}  // namespace

bool PhpFileCache::has_php_file(const std::filesystem::path& folder, bool fallback)
{
    // Looked at before the listing: a change in between leaves a version that differs next time.
    const std::optional<platform::FileVersion> version = platform::file_version(folder);
    {
        std::lock_guard hold(lock_);
        auto known = known_.find(folder);
        if (version && known != known_.end() && known->second.version == *version)
            return known->second.found;
    }
    const PhpFileScan scan = scan_for_php_file(folder, fallback);
    std::lock_guard hold(lock_);
    if (version && scan.listing_alone && settled(*version)) {
        if (known_.size() >= MaxKnownFolders)
            known_.clear();
        known_[folder] = Known{*version, scan.found};
    } else {
        known_.erase(folder);
        ++unkept_answers_;
    }
    return scan.found;
}

}  // namespace zephrakon::service
