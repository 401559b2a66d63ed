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

bool hash_file(const std::filesystem::path& source, PackageFile& file, std::string& error)
{
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!in) {
        error = source.string() + ": " + errno_text(errno);
        return false;
    }
    Sha256Stream digest;
    const bool read = read_pieces(
        in,
        [&](std::span<const std::uint8_t> piece) {
            digest.add(piece);
            file.size += piece.size();
            return true;
        },
        error);
    if (!read) {
        error = source.string() + ": " + error;
        return false;
    }
    file.sha256 = digest.finish_hex();
    file.mode = archive_mode_of(source);
    return true;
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

bool build_package(const PackageIdentity& identity, const std::vector<PackageSource>& files,
                   const std::filesystem::path& output, std::string& error)
{
    PackageManifest manifest{PackageFormat, identity.product_code, identity.upgrade_code, identity.version, {}};
    for (const PackageSource& source : files) {
        PackageFile file;
        file.path = source.path;
        if (!hash_file(source.source, file, error))
            return false;
        manifest.files.push_back(std::move(file));
    }
    std::string library_error;
    auto zip = ZipBuilder::create(output, library_error);
    if (!zip) {
        error = output.string() + ": " + library_error;
        return false;
    }
    const std::string text = package_manifest_text(manifest);
    bool added = zip->add_bytes(
        std::string(PackageManifestName),
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), library_error);
    for (std::size_t i = 0; added && i < files.size(); ++i)
        added = zip->add_file(files[i].path, files[i].source, manifest.files[i].size, ZipCompression::deflate,
                              manifest.files[i].mode, {}, library_error);
    if (!added || !zip->close(library_error)) {
        error = output.string() + ": " + library_error;
        return false;
    }
    return true;
}

}  // namespace zephrakon::platform
