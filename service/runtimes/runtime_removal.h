#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/result/result.h"

// Taking installs away: a removal renames the install to .removing-<folder name>-<random> in one
// step and then deletes it; leftovers of interrupted installs and removals go at the next start.
namespace zephrakon::service {

// The install folder <runtimes>/<name>/<folder_name> that a removal takes away: a real folder (a
// link is not an install, as listings skip links) whose marker names that runtime; nothing else.
[[nodiscard]] std::optional<std::filesystem::path> removable_install(const std::filesystem::path& runtimes,
                                                                     std::string_view name,
                                                                     std::string_view folder_name);

// Removes the install <runtimes>/<name>/<folder_name>, and <runtimes>/<name> when that leaves it
// empty. Refused, with the install left complete,
// while a program started from inside it runs: the system would let the folder go from under it.
// Failures: "that isn't a runtime Zephrakon installed", "<name> <folder name> isn't installed",
// "can't remove <name> <folder name> (is it running?): <reason>".
[[nodiscard]] base::Result<void> remove_runtime(const std::filesystem::path& runtimes, std::string_view name,
                                                std::string_view folder_name);

// Deletes every entry named .staging-* or .removing-* directly in each runtime's folder. Errors
// are ignored: what stays is tried again next time.
void remove_leftover_runtime_folders(const std::filesystem::path& runtimes);

}  // namespace zephrakon::service
