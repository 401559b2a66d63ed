#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result/result.h"
#include "core/backup/backup_manifest.h"
#include "core/digest/sha256.h"

// The keyed check behind "made here". A backup whose manifest merely names this computer's id
// could come from anywhere, and a restore of one made here installs its packages without asking,
// which runs scripts that any file of the project may hold. So the backup job seals the manifest
// and the name and digest of every member with a key that never leaves this computer's secret
// store; a copy made elsewhere, or any member changed, added or taken away afterwards, fails the
// check. Seals of older backups, which covered only the package tools' files, never match.
namespace zephrakon::core {

// The secret store's name of the key.
inline constexpr std::string_view SealKeyName = "backups/seal";

// One member of a backup as the seal covers it.
struct SealedMember {
    std::string name;       // the member name, as stored
    Sha256::Digest digest;  // of the member's bytes
};

// What the seal covers of the members: one line per member in ascending byte order of the names,
// each the name's length in decimal, a space, the name, a space and the digest in lowercase hex.
[[nodiscard]] std::string member_digests(std::vector<SealedMember> members);

// member_digests of every member of the archive but its manifest, each read whole; the reader's
// refusal when the archive or a member can't be read.
[[nodiscard]] base::Result<std::string> archive_member_digests(const std::filesystem::path& zip);

// This computer's key, made and stored when there is none; the store's refusal when it can't be.
[[nodiscard]] base::Result<std::string> seal_key(const std::filesystem::path& data_folder);
// The stored key; none when there is none (nothing is made).
[[nodiscard]] std::optional<std::string> read_seal_key(const std::filesystem::path& data_folder);

// What a seal of this kind starts with; the older kind was lowercase hex alone.
inline constexpr std::string_view SealPrefix = "2:";

// The seal of the record (its manifest without the seal, and its members): SealPrefix and
// lowercase hex; the record's members must be known.
[[nodiscard]] std::string backup_seal(std::string_view key, const BackupInfo& info);
// Whether the record carries a seal of the older kind, which no longer counts.
[[nodiscard]] bool has_older_seal(const BackupInfo& info);
// Whether the record's members are known and its seal is the one the key gives, compared in
// constant time.
[[nodiscard]] bool seal_matches(std::string_view key, const BackupInfo& info);

// Whether the backup at `zip`, whose manifest is `info`, was made on this computer and is as it
// was made: BackupInfo::made_here once the archive's members are digested. Every member is read,
// but only when the id and a seal are there to compare.
[[nodiscard]] bool backup_made_here(const std::filesystem::path& zip, const BackupInfo& info,
                                    const std::filesystem::path& data_folder);

}  // namespace zephrakon::core
