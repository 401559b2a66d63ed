#include "platform/installer/package_contents.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "platform/fs/files.h"
#include "platform/installer/sha256_stream.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

constexpr std::uint64_t ManifestLimit = 4 * 1024 * 1024;

base::Result<FileDescriptor> open_regular_file(const std::filesystem::path& path)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat facts { };
    if (!file || ::fstat(file.get(), &facts) != 0)
        return base::failed(path.string() + ": " + errno_text(errno));
    if (!S_ISREG(facts.st_mode))
        return base::failed(path.string() + ": not a file");
    return file;
}

base::Result<void> copy_bytes(const FileDescriptor& from, const FileDescriptor& to, PackageCopy& copy)
{
    Sha256Stream digest;
    base::Result<void> written = base::succeeded();
    const auto copied = read_pieces(from, [&](std::span<const std::uint8_t> piece) {
        digest.add(piece);
        copy.size += piece.size();
        written = write_all(to, std::string_view(reinterpret_cast<const char*>(piece.data()), piece.size()));
        return written.ok();
    });
    copy.sha256 = digest.finish_hex();
    if (!written)
        return written;
    if (!copied)
        return copied.refusal();
    return base::succeeded();
}

base::Result<std::string> read_manifest_text(const ZipFile& zip, std::uint64_t index, std::uint64_t size)
{
    if (size > ManifestLimit)
        return base::failed("the package's manifest is too large");
    std::string text;
    const auto outcome = zip.extract(index, [&](std::span<const std::uint8_t> bytes) {
        text.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return text.size() <= ManifestLimit;
    });
    if (!outcome || *outcome != ZipExtractOutcome::done)
        return base::failed("the package's manifest can't be read: " + (outcome ? std::string() : outcome.error()));
    return text;
}

// Entries by name, the manifest's index found on the way; false on a member the zip can't give.
base::Result<void> list_entries(const ZipFile& zip, std::vector<ZipEntryInfo>& entries,
                                std::optional<std::uint64_t>& manifest)
{
    for (std::uint64_t index = 0; index < zip.entry_count(); ++index) {
        auto info = zip.entry_info(index);
        if (!info || info->encrypted_or_unsupported)
            return base::failed("the package has a member that can't be read");
        if (info->name == PackageManifestName && manifest)
            return base::failed("the package has more than one " + std::string(PackageManifestName));
        if (info->name == PackageManifestName)
            manifest = index;
        entries.push_back(std::move(*info));
    }
    if (!manifest)
        return base::failed("the package has no " + std::string(PackageManifestName));
    return base::succeeded();
}

base::Result<void> match_entries(const std::vector<ZipEntryInfo>& entries, PackageContents& contents)
{
    const auto unset = static_cast<std::uint64_t>(-1);
    contents.entry_of.assign(contents.manifest.files.size(), unset);
    for (std::uint64_t index = 0; index < entries.size(); ++index) {
        const ZipEntryInfo& info = entries[index];
        if (info.is_folder || info.name == PackageManifestName)
            continue;
        const PackageFile* file = contents.manifest.find(info.name);
        const std::size_t at = file == nullptr ? 0 : static_cast<std::size_t>(file - contents.manifest.files.data());
        if (file == nullptr || file->size != info.size || contents.entry_of[at] != unset)
            return base::failed("the package's member " + info.name + " doesn't match its manifest");
        contents.entry_of[at] = index;
    }
    for (std::size_t at = 0; at < contents.entry_of.size(); ++at) {
        if (contents.entry_of[at] == unset)
            return base::failed("the package lacks " + contents.manifest.files[at].path);
    }
    return base::succeeded();
}

}  // namespace

base::Result<bool> read_pieces(const FileDescriptor& file,
                               const std::function<bool(std::span<const std::uint8_t>)>& piece)
{
    std::vector<std::uint8_t> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return base::failed("read: " + errno_text(errno));
        if (got == 0)
            return true;
        if (!piece(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(got))))
            return false;
    }
}

base::Result<PackageCopy> copy_package_privately(const std::filesystem::path& package,
                                                 const std::filesystem::path& folder)
{
    ZEPH_TRY(auto source, open_regular_file(package));
    PackageCopy copy;
    copy.file = folder / "package.zpk";
    auto target = create_new_file(copy.file, 0600);
    if (!target)
        return base::failed(copy.file.string() + ": " + target.error());
    if (auto copied = copy_bytes(source, *target, copy); !copied)
        return base::failed(package.string() + ": " + copied.error());
    return copy;
}

base::Result<PackageContents> read_package_contents(const std::filesystem::path& copy)
{
    auto zip = ZipFile::open(copy);
    if (!zip)
        return base::failed("the package isn't a zip archive");
    std::vector<ZipEntryInfo> entries;
    std::optional<std::uint64_t> manifest_index;
    ZEPH_TRY_VOID(list_entries(*zip, entries, manifest_index));
    ZEPH_TRY(const auto text, read_manifest_text(*zip, *manifest_index, entries[*manifest_index].size));
    ZEPH_TRY(auto manifest, parse_package_manifest(text));
    PackageContents contents{std::move(*zip), std::move(manifest), {}};
    ZEPH_TRY_VOID(match_entries(entries, contents));
    return contents;
}

base::Result<void> unpack_package_file(const PackageContents& contents, std::size_t index,
                                       const std::filesystem::path& target,
                                       const std::function<bool(std::uint64_t)>& on_bytes)
{
    const PackageFile& file = contents.manifest.files[index];
    auto out = create_new_file(target, 0600);
    if (!out)
        return base::failed(target.string() + ": " + out.error());
    Sha256Stream digest;
    std::uint64_t written = 0;
    base::Result<void> write_result = base::succeeded();
    const auto outcome = contents.zip.extract(contents.entry_of[index], [&](std::span<const std::uint8_t> bytes) {
        digest.add(bytes);
        written += bytes.size();
        if (written > file.size)
            return false;
        write_result = write_all(*out, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return write_result.ok() && on_bytes(bytes.size());
    });
    if (!outcome || *outcome != ZipExtractOutcome::done)
        return base::failed(!write_result ? target.string() + ": " + write_result.error()
                                          : file.path + " can't be unpacked");
    if (written != file.size || digest.finish_hex() != file.sha256)
        return base::failed("the package's " + file.path + " isn't the file its manifest names");
    if (::fchmod(out->get(), file.mode) != 0)
        return base::failed(target.string() + ": " + errno_text(errno));
    return base::succeeded();
}

}  // namespace zephrakon::platform
