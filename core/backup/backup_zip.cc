#include "core/backup/backup_zip.h"

#include <span>

#include "core/archives/zip_writer.h"
#include "core/backup/backup_seal.h"
#include "core/protocol/database_codes.h"

namespace zephrakon::core {
namespace {

// One member's digest, taken as the writer reads it.
struct MemberDigest {
    std::string name;
    Sha256 hash;
    std::optional<Sha256::Digest> digest;  // once every byte was read

    [[nodiscard]] platform::ZipReadWatch watch()
    {
        return {[this] {
                    hash = Sha256();
                    digest.reset();
                },
                [this](std::span<const std::uint8_t> bytes) { hash.update(bytes); },
                [this] { digest = hash.finish(); }};
    }
};

// The manifest's text, sealed when there is a key and every member was read whole.
std::string sealed_manifest_text(BackupInfo info, const std::optional<std::string>& key,
                                 const std::vector<MemberDigest>& digests)
{
    info.seal.clear();
    std::vector<SealedMember> members;
    for (const MemberDigest& member : digests) {
        if (!member.digest)
            return backup_manifest_text(info);
        members.push_back({member.name, *member.digest});
    }
    if (!key || info.computer.empty())
        return backup_manifest_text(info);
    info.members = member_digests(std::move(members));
    info.seal = backup_seal(*key, info);
    return backup_manifest_text(info);
}

}  // namespace

base::Result<void> write_backup_zip(const std::filesystem::path& zip, const std::vector<FileEntry>& files,
                                    const BackupInfo& info, const std::optional<std::filesystem::path>& dump,
                                    const std::function<bool(std::uint64_t)>& progress,
                                    const std::optional<std::string>& seal_key)
{
    // Made before the writer, whose sources point into it, so that it outlives them; never resized.
    std::vector<MemberDigest> digests(files.size() + (dump ? 1 : 0));
    ZipWriter writer;
    ZEPH_TRY_VOID(writer.start(zip));
    for (std::size_t index = 0; index < files.size(); ++index) {
        digests[index].name = files[index].name;
        ZEPH_TRY_VOID(writer.add_file(files[index].name, files[index].path, digests[index].watch()));
    }
    if (dump) {
        digests.back().name = info.database_file;
        ZEPH_TRY_VOID(writer.add_file(info.database_file, *dump, digests.back().watch()));
    }
    // Made once the library reaches it, after every other member was read.
    if (auto added = writer.add_made_later(std::string(ManifestName),
                                           [&] { return sealed_manifest_text(info, seal_key, digests); });
        !added)
        return added;
    // The library reads every file while it finishes, so that is where the files are counted and
    // where a stop is heard; the dump and the manifest come last and aren't counted.
    const auto count = static_cast<double>(files.size());
    const auto members = static_cast<double>(files.size() + (dump ? 2 : 1));
    bool cancelled = false;
    std::function<bool(double)> on_progress;
    if (progress)
        on_progress = [&](double done) {
            const double written = done * members;
            const auto files_done = static_cast<std::uint64_t>(written < count ? written : count);
            if (progress(files_done))
                return true;
            cancelled = true;
            return false;
        };
    auto finished = writer.finish(on_progress);
    if (!finished && cancelled)
        return base::refused(protocol::codes::Cancelled, "cancelled");
    return finished;
}

}  // namespace zephrakon::core
