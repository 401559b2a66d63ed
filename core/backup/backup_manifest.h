#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// A backup's manifest, zephrakon-backup.json: the record in memory, its JSON, its checked reader
// and the versions map taken from a project's zephrakon.json. Pure functions of their arguments
// and the files they read; safe on any thread.
namespace zephrakon::core {

inline constexpr std::string_view ManifestName = "zephrakon-backup.json";
inline constexpr std::string_view DatabaseMember = ".zephrakon/database.sql";
inline constexpr std::int32_t BackupFormat = 1;
inline constexpr std::uint64_t MaxManifestBytes = 65536;

// A folder at the top of a project that a package tool makes again from its marker file; the only
// folders a backup may leave out.
struct DependencyFolder {
    std::string_view folder;
    std::string_view tool;
    std::string_view marker;
};

inline constexpr std::array<DependencyFolder, 3> RestorableDependencyFolders{{
    {"vendor", "composer", "composer.json"},
    {"node_modules", "npm", "package.json"},
    {".venv", "pip", "requirements.txt"},
}};

// Whether `name` is exactly (case-sensitive) one of the dependency folders.
[[nodiscard]] bool is_dependency_folder(std::string_view name);

struct BackupInfo {
    std::int32_t format = BackupFormat;
    std::string name;      // the project's name when the backup was made; a valid project name once read
    std::string date;      // local time, YYYY-MM-DD HH:MM
    std::string made_by;   // read: the manifest's text; to write: the program's version, "Zephrakon " is put in front
    std::string computer;  // the making computer's id, 32 lowercase hex digits, or empty
    nlohmann::json versions = nlohmann::json::object();  // runtime member name to version text
    std::vector<std::string> left_out;                   // dependency folders left out
    bool database = false;                               // the archive holds a database dump
    std::string database_file = std::string(DatabaseMember);
    // The keyed check that this computer made the backup as it stands (lowercase hex), or empty.
    std::string seal;
    // The manifest as read, without its seal, as compact JSON: what the seal of a read record
    // covers. Empty in a record made to be written, whose seal covers backup_manifest_json.
    std::string sealed_manifest;
    // What the seal covers beside the manifest: the name and digest of every other member
    // (member_digests), taken from the files packed when made and from the archive when checked
    // (backup_made_here); none until then. Never written.
    std::optional<std::string> members;

    // Whether this computer made the backup: its id file names the same id, and the seal proves,
    // with this computer's own key from the secret store, that the manifest and every member are
    // as that backup wrote them. False when any of them, or the members, is missing.
    [[nodiscard]] bool made_here(const std::filesystem::path& data_folder) const;
};

// The manifest as written, without the seal (it is what the seal covers).
[[nodiscard]] nlohmann::json backup_manifest_json(const BackupInfo& info);

// The manifest file's text: the JSON (with the seal when there is one) indented by 2, UTF-8 left
// as it is, and a final line feed.
[[nodiscard]] std::string backup_manifest_text(const BackupInfo& info);

// Reads and checks a manifest; the first problem when it doesn't pass.
[[nodiscard]] base::Result<BackupInfo> parse_backup_manifest(std::string_view text);

// The manifest of a .zip, checked (its members aren't read); the refusal says why not
// ("<file> isn't a Zephrakon backup (it has no zephrakon-backup.json)", the reader's text, or the
// manifest's problem).
[[nodiscard]] base::Result<BackupInfo> read_backup_info(const std::filesystem::path& zip);

// The runtime versions a project's zephrakon.json asks for (php, node, python, database, web when
// they are texts; php false as "none"); an empty object when the file can't be used.
[[nodiscard]] nlohmann::json backup_versions(const std::filesystem::path& project_folder);

}  // namespace zephrakon::core
