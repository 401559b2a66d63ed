#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/result/result.h"
#include "core/backup/backup_files.h"
#include "core/backup/backup_manifest.h"

namespace zephrakon::core {

// Writes a whole backup to `zip`: the files in list order, the dump (when given) as the record's
// database_file, and the manifest last. `progress` hears the number of project files written so
// far and answers false to stop, which is refused as "cancelled" with the code Cancelled. On any
// failure the partly written file may remain: the caller writes to a temporary name. With a
// `seal_key` and a computer in the record, the manifest is sealed over the digests of the bytes
// actually packed (each file is read once); unsealed when any member wasn't read whole.
[[nodiscard]] base::Result<void> write_backup_zip(const std::filesystem::path& zip, const std::vector<FileEntry>& files,
                                                  const BackupInfo& info,
                                                  const std::optional<std::filesystem::path>& dump,
                                                  const std::function<bool(std::uint64_t)>& progress,
                                                  const std::optional<std::string>& seal_key = std::nullopt);

}  // namespace zephrakon::core
