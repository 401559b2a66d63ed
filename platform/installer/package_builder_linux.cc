#include "platform/installer/package_builder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "platform/archive/zip_builder.h"
#include "platform/fs/file_descriptor.h"
#include "platform/installer/package_contents.h"
#include "platform/installer/package_manifest.h"
#include "platform/installer/sha256_stream.h"
#include "platform/system_error.h"

namespace zephrakon::platform {

namespace {

base::Result<void> hash_file(const std::filesystem::path& source, PackageFile& file)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in)
        return base::failed(source.string() + ": " + errno_text(errno));
    Sha256Stream digest;
    const auto read = read_pieces(in, [&](std::span<const std::uint8_t> piece) {
        digest.add(piece);
        file.size += piece.size();
        return true;
    });
    if (!read)
        return base::failed(source.string() + ": " + read.error());
    file.sha256 = digest.finish_hex();
    file.mode = archive_mode_of(source);
    return base::succeeded();
}

}  // namespace

std::string product_code_for(std::string_view upgrade_code, std::string_view version)
{
    Sha256Stream digest;
    const std::string name = std::string(upgrade_code) + "/" + std::string(version);
    digest.add(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
    std::string hex = digest.finish_hex();
    for (char& c : hex)
        c = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    return "{" + hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
        hex.substr(20, 12) + "}";
}

base::Result<void> build_package(const PackageIdentity& identity, const std::vector<PackageSource>& files,
                                 const std::filesystem::path& output)
{
    PackageManifest manifest{PackageFormat, identity.product_code, identity.upgrade_code, identity.version, {}};
    for (const PackageSource& source : files) {
        PackageFile file;
        file.path = source.path;
        ZEPH_TRY_VOID(hash_file(source.source, file));
        manifest.files.push_back(std::move(file));
    }
    auto zip = ZipBuilder::create(output);
    if (!zip)
        return base::failed(output.string() + ": " + zip.error());
    const std::string text = package_manifest_text(manifest);
    base::Result<void> added =
        zip->add_bytes(std::string(PackageManifestName),
                       std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    for (std::size_t i = 0; added && i < files.size(); ++i)
        added = zip->add_file(files[i].path, files[i].source, manifest.files[i].size, ZipCompression::deflate,
                              manifest.files[i].mode, {});
    if (added)
        added = zip->close();
    if (!added)
        return base::failed(output.string() + ": " + added.error());
    return base::succeeded();
}

}  // namespace zephrakon::platform
