#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/apache/apache_settings.h"
#include "core/runtimes/installed_runtimes.h"
#include "core/settings/app_config.h"

// Which installed build serves a wanted version, and whether a folder holds PHP. Pure apart from
// reading folder listings; safe on any thread.
namespace zephrakon::service {

// The newest installed runtime of exactly that name whose version lies in `wanted` (8.2 takes
// 8.2.30 over 8.2.27; 8.2.27 takes only 8.2.27 and longer); the empty text wants the newest. For
// "php" only builds without a variant or "nts". A wanted text that isn't a version finds nothing.
// Of equal versions the first in list order wins.
[[nodiscard]] std::optional<core::InstalledRuntime> find_php_install(
    const std::vector<core::InstalledRuntime>& installed, std::string_view name, std::string_view wanted);

// Whether the folder's first 2000 entries hold a non-folder whose extension is .php, ignoring ASCII
// case; `fallback` when the folder can't be listed.
[[nodiscard]] bool has_php_file(const std::filesystem::path& folder, bool fallback);

// The same answer, and whether it follows from the folder's listing alone: not when the listing
// failed, nor when a .php entry is a link (what it leads to may change while the folder doesn't).
struct PhpFileScan {
    bool found = false;
    bool listing_alone = true;
};
[[nodiscard]] PhpFileScan scan_for_php_file(const std::filesystem::path& folder, bool fallback);

}  // namespace zephrakon::service
