/*
 * Opens a zip archive, describes its entries and streams their contents. open checks the file
 * through its descriptor before libzip sees it, then hands that descriptor over. entry_info and
 * extract take the same index, counted from 0 and below entry_count(). Contents pass through one
 * fixed buffer to the caller's sink, so a large entry needs no more buffer space than a small one.
 */
#include "platform/archive/zip_file.h"

#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include "platform/fs/file_descriptor.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

constexpr std::size_t MaxEntryName = 511;
constexpr std::size_t ChunkBytes = 65536;
constexpr std::uint8_t UnixHost = 3;

}  // namespace

base::Result<ZipFile> ZipFile::open(const std::filesystem::path& archive)
{
    // Opened without blocking: a FIFO's open would otherwise wait for a writer that never comes.
    int fd;
    do
        fd = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    FileDescriptor file(fd);
    if (!file)
        return SystemError::from_errno("open").failure();
    struct stat status;
    if (::fstat(file.get(), &status) != 0)
        return SystemError::from_errno("fstat").failure();
    if (!S_ISREG(status.st_mode))
        return base::Refusal{{}, "not a regular file", std::make_error_code(std::errc::not_supported)};
    // Non-blocking mode was wanted for the open alone. It is cleared, with the other status flags
    // kept, so that the library reads from an ordinary blocking descriptor.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return SystemError::from_errno("fcntl").failure();
    int code = 0;
    // On failure the descriptor still belongs to `file`, which closes it on return.
    zip_t* reader = zip_fdopen(file.get(), ZIP_RDONLY, &code);
    if (reader == nullptr)
        return base::failed(zip_error_text(code));
    // The library owns the descriptor from here on and closes it with the archive.
    (void)file.release();
    return ZipFile(reader);
}

std::uint64_t ZipFile::entry_count() const
{
    zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}

base::Result<ZipEntryInfo> ZipFile::entry_info(std::uint64_t index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_uint8_t host = 0;
    zip_uint32_t attributes = 0;
    if (zip_stat_index(archive_.get(), index, ZIP_FL_ENC_RAW, &stat) != 0 ||
        zip_file_get_external_attributes(archive_.get(), index, 0, &host, &attributes) != 0)
        return base::failed(zip_strerror(archive_.get()));
    ZipEntryInfo info;
    // A field of `stat` counts only when its bit in `valid` is set; without it the name is empty
    // and the size 0.
    std::string_view name = (stat.valid & ZIP_STAT_NAME) && stat.name != nullptr ? stat.name : "";
    info.name = std::string(name.substr(0, MaxEntryName));
    info.size = (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
    // Tested on the whole name, before the cut: a 600-byte name ending in '/' is still a folder,
    // although info.name has lost the slash.
    info.is_folder = !name.empty() && name.back() == '/';
    bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    bool unsupported = (stat.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(stat.comp_method, 0);
    info.encrypted_or_unsupported = encrypted || unsupported;
    info.made_on_unix = host == UnixHost;
    info.external_attributes = attributes;
    return info;
}

base::Result<ZipExtractOutcome> ZipFile::extract(std::uint64_t index,
                                                 const std::function<bool(std::span<const std::uint8_t>)>& sink) const
{
    zip_file_t* entry = zip_fopen_index(archive_.get(), index, 0);
    if (entry == nullptr)
        return base::failed(zip_strerror(archive_.get()));
    // Reused for each chunk, so the sink must use or copy the bytes before it returns. An entry of
    // 150000 bytes takes at least three reads that carry data.
    std::array<std::uint8_t, ChunkBytes> buffer;
    base::Result<ZipExtractOutcome> outcome = ZipExtractOutcome::done;
    while (true) {
        zip_int64_t count = zip_fread(entry, buffer.data(), buffer.size());
        // A CRC mismatch also shows up here, after the sink has received the bytes, so they count
        // as verified only once the outcome is done. The text is read before zip_fclose frees the
        // entry that holds it.
        if (count < 0) {
            outcome = base::failed(zip_file_strerror(entry));
            break;
        }
        if (count == 0)
            break;
        if (!sink({buffer.data(), static_cast<std::size_t>(count)})) {
            outcome = ZipExtractOutcome::sink_refused;
            break;
        }
    }
    // Each way out of the loop leads here, so the entry is closed after a failure or a refusing
    // sink too.
    zip_fclose(entry);
    return outcome;
}

}  // namespace zephrakon::platform
