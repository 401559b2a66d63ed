#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// What the restore and new-project-from-backup questions know of a backup file before they offer
// it: its manifest, read from the file itself, and whether this computer made it.
namespace zephrakon::window {

// What the dialogs show of a backup file, read from its manifest.
struct BackupSummary {
    std::string name;
    std::string date;
    nlohmann::json versions = nlohmann::json::object();  // php, database, node, python
    bool has_database = false;
    std::vector<std::string> left_out;
    bool made_here = false;  // its computer id is this data folder's
    bool ok = false;         // the manifest was read
    std::string error;       // why not, on one line
};

// The manifest of the .zip at `path` (UTF-8). Not ok, with the reason on one line, when the file
// isn't a backup or can't be read. "Made here" is the sealed check against this user's data
// folder, which reads every member of the archive once the computer id matches.
[[nodiscard]] BackupSummary read_backup_summary(const std::string& path);

// "Zephrakon Backups" in the user's Documents folder as UTF-8; empty without one.
[[nodiscard]] std::string backups_folder_text();

// "PHP 8.3 · MariaDB 11.4 · Node.js 22" of a manifest's versions.
[[nodiscard]] std::string versions_summary(const nlohmann::json& versions);

// Appends " · " when the text isn't empty, then the part.
void append_part(std::string& text, std::string_view part);

}  // namespace zephrakon::window
