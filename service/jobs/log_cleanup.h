#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cleanup/clean_records.h"

// The clean-up of old logs: rotated logs are deleted whatever their age, current logs that were
// not written for a day are emptied; only files directly in the service's own log folders.
namespace zephrakon::service {

// web/logs, web/apps and cli/php of the data folder, in this order.
[[nodiscard]] std::vector<std::filesystem::path> log_folders(const std::filesystem::path& data_folder);

// php-errors.log.1, error.log.2024-05-01.gz, app.log.old: a log's older copy.
[[nodiscard]] bool is_rotated_log(std::string_view name);

// A current or rotated log directly in a log folder; hidden files and access logs are not.
[[nodiscard]] bool is_clean_log(const std::filesystem::path& data_folder, const std::filesystem::path& path);

// What may be done with a log now: the item, or none with why in `reason` ("link", "protected"
// with `label`, "hard_link", "not_allowed"; empty when there is nothing to say).
struct LogVerdict {
    std::optional<core::CleanItem> item;
    std::string reason;
    std::string label;
};

// The verdict on the log at `path`.
[[nodiscard]] LogVerdict log_verdict(const std::filesystem::path& data_folder, const std::filesystem::path& path,
                                     const core::CleanContext& context);

// The logs that may go now; links, protected folders and hard links met are added to `skipped`.
[[nodiscard]] std::vector<core::CleanItem> list_old_logs(const std::filesystem::path& data_folder,
                                                         const core::CleanContext& context,
                                                         std::vector<core::SkippedItem>* skipped);

// Deletes or empties each item after judging it again.
[[nodiscard]] core::CleanResult remove_old_logs(const std::filesystem::path& data_folder,
                                                const std::vector<core::CleanItem>& items,
                                                const core::CleanContext& context);

// The sum of the items' bytes.
[[nodiscard]] std::int64_t clean_bytes(const std::vector<core::CleanItem>& items);

}  // namespace zephrakon::service
