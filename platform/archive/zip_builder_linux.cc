#include "platform/archive/zip_builder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {
namespace {

constexpr zip_uint32_t DeflateLevel = 5;

std::string error_text(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

std::optional<ZipBuilder> ZipBuilder::create(const std::filesystem::path& path, std::string& library_error)
{
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        library_error = error_text(code);
        return std::nullopt;
    }
    return ZipBuilder(archive);
}

ZipBuilder::ZipBuilder(ZipBuilder&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr))
{
}

ZipBuilder& ZipBuilder::operator=(ZipBuilder&& other) noexcept
{
    if (this != &other) {
        if (archive_ != nullptr)
            zip_discard(archive_);
        archive_ = std::exchange(other.archive_, nullptr);
    }
    return *this;
}

ZipBuilder::~ZipBuilder()
{
    if (archive_ != nullptr)
        zip_discard(archive_);
}

bool ZipBuilder::finish_member(std::int64_t index, ZipCompression compression, unsigned unix_mode,
                               std::string& library_error)
{
    auto entry = static_cast<zip_uint64_t>(index);
    zip_int32_t method = compression == ZipCompression::store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
    // A fixed DOS time keeps archives of the same files byte-identical.
    if (zip_set_file_compression(archive_, entry, method, compression == ZipCompression::store ? 0 : DeflateLevel) != 0
        || zip_file_set_dostime(archive_, entry, 0, 0, 0) != 0
        || zip_file_set_external_attributes(archive_, entry, 0, ZIP_OPSYS_UNIX, (S_IFREG | unix_mode) << 16) != 0) {
        library_error = zip_strerror(archive_);
        return false;
    }
    return true;
}

bool ZipBuilder::add_file(const std::string& name, const std::filesystem::path& source, std::uint64_t size,
                          ZipCompression compression, unsigned unix_mode, std::string& library_error)
{
    zip_source_t* data = zip_source_file(archive_, source.c_str(), 0, static_cast<zip_int64_t>(size));
    if (data == nullptr) {
        library_error = zip_strerror(archive_);
        return false;
    }
    zip_int64_t index = zip_file_add(archive_, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        library_error = zip_strerror(archive_);
        zip_source_free(data);
        return false;
    }
    return finish_member(index, compression, unix_mode, library_error);
}

bool ZipBuilder::add_bytes(const std::string& name, std::span<const std::uint8_t> bytes, std::string& library_error)
{
    // The library reads members when the archive is closed, so it gets its own copy.
    void* copy = std::malloc(bytes.empty() ? 1 : bytes.size());
    if (copy == nullptr) {
        library_error = "out of memory";
        return false;
    }
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    zip_source_t* data = zip_source_buffer(archive_, copy, bytes.size(), 1);
    if (data == nullptr) {
        std::free(copy);
        library_error = zip_strerror(archive_);
        return false;
    }
    zip_int64_t index = zip_file_add(archive_, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        library_error = zip_strerror(archive_);
        zip_source_free(data);
        return false;
    }
    return finish_member(index, ZipCompression::deflate, 0644, library_error);
}

bool ZipBuilder::close(std::string& library_error)
{
    if (zip_close(archive_) != 0) {
        library_error = zip_strerror(archive_);
        return false;
    }
    archive_ = nullptr;
    return true;
}

bool can_open_for_reading(const std::filesystem::path& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return FileDescriptor(fd).valid();
}

unsigned archive_mode_of(const std::filesystem::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) == 0 && (status.st_mode & 0111) != 0)
        return 0755;
    return 0644;
}

}  // namespace zephrakon::platform
