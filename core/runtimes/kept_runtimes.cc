/*
 * Answers repeated requests for the installed runtimes from memory while the recorded path
 * versions still match the disk, and reads the folders and markers again otherwise. list() holds
 * the lock through both the check and the reread, so concurrent callers take turns.
 */
#include "core/runtimes/kept_runtimes.h"

#include <algorithm>

namespace zephrakon::core {

KeptRuntimes::KeptRuntimes(std::filesystem::path runtimes, MarkerReader read)
    : runtimes_(std::move(runtimes))
    , read_(read ? std::move(read) : MarkerReader(read_runtime_marker))
{
}

// Reads kept_ without locking, so the caller must hold lock_.
bool KeptRuntimes::still_holds() const
{
    return kept_ && std::all_of(kept_->versions.begin(), kept_->versions.end(), [](const Looked& looked) {
               return platform::file_version(looked.first) == looked.second;
           });
}

std::vector<InstalledRuntime> KeptRuntimes::list()
{
    const std::lock_guard hold(lock_);
    if (still_holds())
        return kept_->installed;
    kept_.reset();
    // A change while the folders are read is younger than this, so it leaves a version unsettled.
    const std::int64_t started = platform::file_clock_now_ns();
    std::vector<Looked> versions{{runtimes_, platform::file_version(runtimes_)}};
    RuntimeFolders folders = runtime_folders(runtimes_);
    // These versions are taken after the listing, so only the test against `started` reveals a
    // change made in between.
    for (const std::filesystem::path& kind : folders.kinds)
        versions.emplace_back(kind, platform::file_version(kind));
    for (const auto& [name, install] : folders.installs) {
        std::filesystem::path marker = runtime_marker_path(install);
        std::optional<platform::FileVersion> version = platform::file_version(marker);
        versions.emplace_back(std::move(marker), version);
    }
    std::vector<InstalledRuntime> installed = installed_in(folders, read_);
    // One unsettled version leaves kept_ empty; the list is still returned and the next call reads
    // again.
    if (std::all_of(versions.begin(), versions.end(),
                    [started](const Looked& looked) { return platform::settled_before(looked.second, started); }))
        kept_ = Kept{std::move(versions), installed};
    return installed;
}

}  // namespace zephrakon::core
