#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "core/cleanup/clean_records.h"

// The clean-up of leftovers that an earlier run left behind: partial downloads, unfinished runtime
// installs and removals (.staging-*, .removing-*), and new-project jobs' working folders (job-*).
namespace zephrakon::service {

// Whether `path` is in one of the leftover places, named as a leftover there.
[[nodiscard]] bool is_leftover(const std::filesystem::path& data_folder, const std::filesystem::path& path);

// The leftovers that may go now. Downloads and runtimes are left out while a runtime job runs
// (`runtimes_busy`), the templates folder while a new-project job runs (`templates_busy`). Folder
// sizes are summed until `deadline`. Links and protected folders met are added to `skipped`.
[[nodiscard]] std::vector<core::CleanItem> list_leftovers(const std::filesystem::path& data_folder, bool runtimes_busy,
                                                          bool templates_busy,
                                                          std::chrono::steady_clock::time_point deadline,
                                                          const core::CleanContext& context,
                                                          std::vector<core::SkippedItem>* skipped);

// Removes each item that is still a leftover, with everything below it and without following links.
[[nodiscard]] core::CleanResult remove_leftovers(const std::filesystem::path& data_folder,
                                                 const std::vector<core::CleanItem>& items,
                                                 const core::CleanContext& context);

}  // namespace zephrakon::service
