#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Which runtimes are installed: one folder per install under runtimes/<name>/<folder name>, each
// with its marker file. The marker and this layout are a contract between the service, the
// command-line tool and the shim. Plain functions over paths; safe on any thread.
namespace zephrakon::core {

// One install as its marker describes it.
struct InstalledRuntime {
    std::string name;
    std::string version;
    std::string platform;
    std::string variant;  // empty, "nts" or another build kind
    std::string license;
    std::string sha256;
    std::filesystem::path folder;  // the install folder's full path

    friend bool operator==(const InstalledRuntime&, const InstalledRuntime&) = default;
};

// 1 to 64 bytes of a-z, 0-9, '-' and '.', not starting with '-' or '.', no "..".
[[nodiscard]] bool is_safe_folder_name(std::string_view name);

// The install in `folder` when its marker (at most 16 KiB) is valid: schema 1, texts name, version
// and platform, the name equal to `name` and a version that parses.
[[nodiscard]] std::optional<InstalledRuntime> read_runtime_marker(const std::filesystem::path& folder,
                                                                  std::string_view name);

// The install folders below `runtimes` whose markers count, by runtime name: runtimes/<name>/<folder>,
// real folders with safe names only, links skipped.
struct RuntimeFolders {
    std::vector<std::filesystem::path> kinds;                             // runtimes/<name>
    std::vector<std::pair<std::string, std::filesystem::path>> installs;  // (name, runtimes/<name>/<folder>)
};
[[nodiscard]] RuntimeFolders runtime_folders(const std::filesystem::path& runtimes);

// The path of the marker file of the install in `folder`.
[[nodiscard]] std::filesystem::path runtime_marker_path(const std::filesystem::path& folder);

// Every install below `runtimes` (real folders with safe names only, links skipped), sorted by
// installed_runtime_before. Missing or unreadable folders give nothing; nothing is created.
[[nodiscard]] std::vector<InstalledRuntime> list_installed_runtimes(const std::filesystem::path& runtimes);
// Reads the marker of the install in `folder` for the runtime `name`, as read_runtime_marker does.
using RuntimeMarkerReader =
    std::function<std::optional<InstalledRuntime>(const std::filesystem::path& folder, std::string_view name)>;
// The installs of `folders` whose markers `read` accepts, sorted by installed_runtime_before.
[[nodiscard]] std::vector<InstalledRuntime> installed_in(const RuntimeFolders& folders,
                                                         const RuntimeMarkerReader& read);

// By name ascending, then version from newest to oldest, then variant ascending.
[[nodiscard]] bool installed_runtime_before(const InstalledRuntime& a, const InstalledRuntime& b);

}  // namespace zephrakon::core
