#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/backup/backup_manifest.h"

// The keyed check behind "made here". A backup whose manifest merely names this computer's id
// could come from anywhere, and a restore of one made here installs its packages without asking,
// which runs the packages' own scripts. So the backup job seals the manifest and the files the
// package tools read with a key that never leaves this computer's secret store; a copy made
// elsewhere, or changed afterwards, fails the check.
namespace zephrakon::core {

// The secret store's name of the key.
inline constexpr std::string_view kSealKeyName = "backups/seal";

// Files at the top of a project that the package tools take their work from.
inline constexpr std::string_view kRecipeFiles[] = {"composer.json",     "composer.lock",       "package.json",
                                                    "package-lock.json", "npm-shrinkwrap.json", ".npmrc",
                                                    "requirements.txt"};

// The digest lines of the recipe files that `read` finds (its answer for a member name; none when
// there is no such file), in the order of kRecipeFiles.
[[nodiscard]] std::string recipe_digests(const std::function<std::optional<std::string>(std::string_view)>& read);

// This computer's key, made and stored when there is none; none with the store's message.
[[nodiscard]] std::optional<std::string> seal_key(const std::filesystem::path& data_folder, std::string& error);
// The stored key; none when there is none (nothing is made).
[[nodiscard]] std::optional<std::string> read_seal_key(const std::filesystem::path& data_folder);

// The seal of the record (its manifest without the seal, and its recipes), as lowercase hex.
[[nodiscard]] std::string backup_seal(std::string_view key, const BackupInfo& info);
// Whether the record's seal is the one the key gives, compared in constant time.
[[nodiscard]] bool seal_matches(std::string_view key, const BackupInfo& info);

}  // namespace zephrakon::core
