/*
 * Makes and checks the seal that ties a backup's manifest and members to a key held on this
 * computer. To seal a backup, the caller puts the members' digests in the record and calls
 * backup_seal. To check one, backup_made_here digests the archive's members itself and leaves the
 * verdict to the record's made_here. The text that member_digests and sealed_text build is what
 * the key signs, so a change to either makes existing seals fail.
 */
#include "core/backup/backup_seal.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "core/archives/zip_open.h"
#include "core/backup/computer_id.h"
#include "core/encodings/base64_hex.h"
#include "core/secrets/random_bytes.h"
#include "core/secrets/secret_names.h"
#include "core/secrets/secret_store.h"

namespace zephrakon::core {
namespace {

// The stored key is these bytes as hex, 64 characters, and the digest is keyed with that text, not
// with the decoded bytes.
constexpr std::size_t SealKeyBytes = 32;
// Names what the seal covers, so that a seal can't be taken for some other keyed digest, nor one
// of the older kind (which covered fewer files) for this one.
constexpr std::string_view SealContext = "zephrakon backup seal 2\n";
// As many as a restore unpacks.
constexpr std::uint64_t MaxMembers = 2000000;

std::span<const std::uint8_t> bytes_of(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// HMAC-SHA256 (RFC 2104) of the message under the key.
Sha256::Digest keyed_digest(std::string_view key, std::string_view message)
{
    // Zero-filled, so a key shorter than the block is padded with zeros as HMAC asks. The
    // 64-character key fills SHA-256's 64-byte block exactly and isn't hashed first.
    std::array<std::uint8_t, Sha256::BlockSize> block{};
    if (key.size() > Sha256::BlockSize) {
        const auto short_key = sha256(key);
        std::copy(short_key.begin(), short_key.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<std::uint8_t, Sha256::BlockSize> inner_pad{};
    std::array<std::uint8_t, Sha256::BlockSize> outer_pad{};
    for (std::size_t index = 0; index < block.size(); ++index) {
        inner_pad[index] = block[index] ^ 0x36;
        outer_pad[index] = block[index] ^ 0x5C;
    }
    Sha256 inner;
    inner.update(inner_pad);
    inner.update(bytes_of(message));
    const auto inner_digest = inner.finish();
    Sha256 outer;
    outer.update(outer_pad);
    outer.update(inner_digest);
    return outer.finish();
}

std::string sealed_text(const BackupInfo& info)
{
    // A record that was read uses its manifest as read. One being written is dumped compactly with
    // non-ASCII characters escaped, and broken UTF-8 is replaced instead of making the dump throw.
    const std::string manifest = info.sealed_manifest.empty()
        ? backup_manifest_json(info).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace)
        : info.sealed_manifest;
    return std::string(SealContext) + manifest + "\n" + info.members.value_or("");
}

// The digest of one member, read whole.
base::Result<Sha256::Digest> member_digest(const platform::ZipFile& reader, std::uint64_t index,
                                           const std::string& name)
{
    Sha256 hash;
    const auto outcome = reader.extract(index, [&hash](std::span<const std::uint8_t> chunk) {
        hash.update(chunk);
        return true;
    });
    if (!outcome || *outcome != platform::ZipExtractOutcome::done)
        return base::failed("the archive's " + name + " can't be read: " + (outcome ? std::string() : outcome.error()));
    return hash.finish();
}

}  // namespace

std::string member_digests(std::vector<SealedMember> members)
{
    // Sorted, so that the order of the members in the archive doesn't matter to the seal. The
    // length in front keeps a name with blanks or line feeds from passing for two entries: the
    // line for a.txt starts with 5.
    std::sort(members.begin(), members.end(),
              [](const SealedMember& left, const SealedMember& right) { return left.name < right.name; });
    std::string lines;
    for (const SealedMember& member : members)
        lines += std::to_string(member.name.size()) + " " + member.name + " " + hex_encode(member.digest) + "\n";
    return lines;
}

base::Result<std::string> archive_member_digests(const std::filesystem::path& zip)
{
    ZEPH_TRY(const auto reader, open_zip_for_reading(zip));
    const std::uint64_t count = reader.entry_count();
    if (count > MaxMembers)
        return base::failed("the archive has too many files");
    std::vector<SealedMember> members;
    for (std::uint64_t index = 0; index < count; ++index) {
        ZEPH_TRY(auto entry, read_zip_entry(reader, index));
        // The manifest holds the seal itself, so it can't be among the members; sealed_text covers
        // it separately.
        if (entry.name == ManifestName)
            continue;
        ZEPH_TRY(const auto digest, member_digest(reader, index, entry.name));
        members.push_back({entry.name, digest});
    }
    return member_digests(std::move(members));
}

std::optional<std::string> read_seal_key(const std::filesystem::path& data_folder)
{
    const SecretStore store(secrets_dir(data_folder));
    auto key = store.read_secret(SealKeyName);
    // A key of another length than 64 characters counts as none, and seal_key then replaces it.
    if (!key || key->size() != 2 * SealKeyBytes)
        return std::nullopt;
    return key;
}

base::Result<std::string> seal_key(const std::filesystem::path& data_folder)
{
    if (auto key = read_seal_key(data_folder))
        return std::move(*key);
    std::array<std::uint8_t, SealKeyBytes> bytes{};
    ZEPH_TRY_VOID(random_bytes(bytes));
    std::string key = hex_encode(bytes);
    const SecretStore store(secrets_dir(data_folder));
    // Stored before it is returned, so no seal is made with a key that couldn't be stored. Seals
    // made with an earlier key stop matching.
    ZEPH_TRY_VOID(store.write_secret(SealKeyName, key));
    return key;
}

std::string backup_seal(std::string_view key, const BackupInfo& info)
{
    return std::string(SealPrefix) + hex_encode(keyed_digest(key, sealed_text(info)));
}

bool has_older_seal(const BackupInfo& info)
{
    return !info.seal.empty() && !info.seal.starts_with(SealPrefix);
}

bool seal_matches(std::string_view key, const BackupInfo& info)
{
    if (!info.members)
        return false;
    const std::string expected = backup_seal(key, info);
    // The length, 66 with the prefix, is no secret, so leaving early here gives nothing away; the
    // loop below goes on to the end even after a mismatch.
    if (info.seal.size() != expected.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t index = 0; index < expected.size(); ++index)
        difference |= static_cast<unsigned char>(expected[index] ^ info.seal[index]);
    return difference == 0;
}

bool backup_made_here(const std::filesystem::path& zip, const BackupInfo& info,
                      const std::filesystem::path& data_folder)
{
    const auto id = read_computer_id(data_folder);
    if (!id || info.computer.empty() || *id != info.computer || info.seal.empty() || !read_seal_key(data_folder))
        return false;
    auto digests = archive_member_digests(zip);
    if (!digests)
        return false;
    // The caller's record is left alone; the copy gets the digests of the archive as it is now,
    // without which seal_matches answers false.
    BackupInfo checked = info;
    checked.members = std::move(digests).value();
    return checked.made_here(data_folder);
}

}  // namespace zephrakon::core
