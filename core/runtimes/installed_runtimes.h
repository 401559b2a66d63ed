#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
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

// Every install below `runtimes` (real folders with safe names only, links skipped), sorted by
// installed_runtime_before. Missing or unreadable folders give nothing; nothing is created.
[[nodiscard]] std::vector<InstalledRuntime> list_installed_runtimes(const std::filesystem::path& runtimes);

// By name ascending, then version from newest to oldest, then variant ascending.
[[nodiscard]] bool installed_runtime_before(const InstalledRuntime& a, const InstalledRuntime& b);

}  // namespace zephrakon::core
