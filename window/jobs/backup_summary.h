#pragma once

#include <string>

#include "window/jobs/backup_models.h"

// What the restore and new-project-from-backup questions know of a backup file before they offer
// it: its manifest, read from the file itself, and whether this computer made it.
namespace zephrakon::window {

// The manifest of the .zip at `path` (UTF-8). Not ok, with the reason on one line, when the file
// isn't a backup or can't be read. "Made here" is the sealed check against this user's data
// folder, which reads every member of the archive once the computer id matches.
[[nodiscard]] BackupSummary read_backup_summary(const std::string& path);

// "Zephrakon Backups" in the user's Documents folder as UTF-8; empty without one.
[[nodiscard]] std::string backups_folder_text();

}  // namespace zephrakon::window
