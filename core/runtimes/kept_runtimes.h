#pragma once

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/runtimes/installed_runtimes.h"
#include "platform/fs/folder_identity.h"

// The installed runtimes kept beside the versions of what they were read from: the runtimes
// folder, each runtime's folder and each install's marker file. A reader that asks every few
// seconds (the projects list, the upkeep, the web front's and the database side's rechecks) then
// takes a `stat` per folder and marker instead of reading and parsing every marker: an install
// added, removed or renamed changes its runtime's folder, a runtime added or removed the runtimes
// folder, a marker written anew its own version. A version modified in the last second is never
// trusted, as the file system's clock steps are coarser than a nanosecond. Locked: any thread may
// ask.
namespace zephrakon::core {

class KeptRuntimes {
public:
    using MarkerReader = RuntimeMarkerReader;

    // The installs below `runtimes`; their markers read with `read` (read_runtime_marker by default).
    explicit KeptRuntimes(std::filesystem::path runtimes, MarkerReader read = {});
    KeptRuntimes(const KeptRuntimes&) = delete;
    KeptRuntimes& operator=(const KeptRuntimes&) = delete;

    // What list_installed_runtimes gives for the folder as it is now.
    [[nodiscard]] std::vector<InstalledRuntime> list();

private:
    // A path looked at and its version then; none when it couldn't be looked up.
    using Looked = std::pair<std::filesystem::path, std::optional<platform::FileVersion>>;
    struct Kept {
        std::vector<Looked> versions;
        std::vector<InstalledRuntime> installed;
    };

    [[nodiscard]] bool still_holds() const;

    const std::filesystem::path runtimes_;  // <data>/runtimes
    const MarkerReader read_;               // reads one install's marker
    std::mutex lock_;                       // guards kept_
    std::optional<Kept> kept_;              // the last list whose versions had all settled
};

}  // namespace zephrakon::core
