/*
 * Packs files and in-memory bytes into a new zip archive through libzip, with a few helpers for
 * regular files and their modes. The add methods each build a data source and pass it to
 * add_source, which hands it to the archive and sets the entry's compression, time and mode.
 * Adding a file doesn't read it: the bytes are fetched during close, so source files must still be
 * there then. close does the packing and lets the caller's progress function cancel it.
 */
#include "platform/archive/zip_builder.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

#include "platform/archive/zip_sources.h"
#include "platform/fs/file_descriptor.h"

namespace zephrakon::platform {
namespace {

constexpr zip_uint32_t DeflateLevel = 5;

}  // namespace

base::Result<ZipBuilder> ZipBuilder::create(const std::filesystem::path& path)
{
    int code = 0;
    // ZIP_TRUNCATE ignores whatever an archive already at this path holds, so the builder starts
    // without entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr)
        return base::failed(zip_error_text(code));
    return ZipBuilder(archive);
}

base::Result<void> ZipBuilder::add_source(const std::string& name, zip_source_t* data, ZipCompression compression,
                                          unsigned unix_mode)
{
    zip_t* archive = archive_.get();
    if (data == nullptr)
        return base::failed(zip_strerror(archive));
    // Success passes ownership of `data` to the archive; from then on it must not be freed here,
    // even when one of the settings below fails.
    zip_int64_t index = zip_file_add(archive, name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // The text is taken first, while the archive still holds this failure. A refused add
        // leaves the source with us, so it is freed here.
        base::Refusal refusal = base::failed(zip_strerror(archive));
        zip_source_free(data);
        return refusal;
    }
    auto entry = static_cast<zip_uint64_t>(index);
    // Deflate gets its level, stored entries get 0. The mode goes into the upper 16 bits together
    // with the regular-file type: 0644 becomes 0100644 (0x81A4), shifted to 0x81A40000.
    bool store = compression == ZipCompression::store;
    // A fixed DOS time keeps archives of the same files byte-identical.
    if (zip_set_file_compression(archive, entry, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, store ? 0 : DeflateLevel) !=
            0 ||
        zip_file_set_dostime(archive, entry, 0, 0, 0) != 0 ||
        zip_file_set_external_attributes(archive, entry, 0, ZIP_OPSYS_UNIX, (S_IFREG | unix_mode) << 16) != 0)
        return base::failed(zip_strerror(archive));
    return base::succeeded();
}

base::Result<void> ZipBuilder::add_file(const std::string& name, const std::filesystem::path& source,
                                        std::uint64_t size, ZipCompression compression, unsigned unix_mode,
                                        ZipReadWatch watch)
{
    zip_source_t* data = watched_file_source(archive_.get(), source, size, std::move(watch));
    return add_source(name, data, compression, unix_mode);
}

base::Result<void> ZipBuilder::add_made_later(const std::string& name, std::function<std::string()> make)
{
    zip_source_t* data = made_later_source(archive_.get(), std::move(make));
    return add_source(name, data, ZipCompression::deflate, 0644);
}

base::Result<void> ZipBuilder::add_bytes(const std::string& name, std::span<const std::uint8_t> bytes)
{
    // The library reads members when the archive is closed, so it gets its own copy, which it frees.
    zip_source_t* data = nullptr;
    if (bytes.empty()) {
        data = zip_source_buffer(archive_.get(), nullptr, 0, 0);
    } else {
        void* copy = std::malloc(bytes.size());
        if (copy == nullptr)
            return base::failed("out of memory");
        std::memcpy(copy, bytes.data(), bytes.size());
        // The final 1 makes the source release the copy with free(), hence malloc above. When no
        // source could be made, the copy is still ours.
        data = zip_source_buffer(archive_.get(), copy, bytes.size(), 1);
        if (data == nullptr)
            std::free(copy);
    }
    return add_source(name, data, ZipCompression::deflate, 0644);
}

namespace {

// What the library's progress and cancel callbacks share during one close.
struct CloseProgress {
    const std::function<bool(double)>* progress = nullptr;
    double done = 0;
    // Sticky: once the caller has answered false it isn't asked again, and the next cancel test
    // ends the packing.
    bool stop = false;

    void ask()
    {
        if (!stop && !(*progress)(done))
            stop = true;
    }
};

void note_progress(zip_t*, double done, void* state)
{
    auto& watch = *static_cast<CloseProgress*>(state);
    watch.done = done;
    watch.ask();
}

// The library reports progress in the share of each member's compressed output, which hardly moves
// while a large, well-compressing file is packed; its cancel test comes with every block it
// writes, so the caller is asked again there.
int should_cancel(zip_t*, void* state)
{
    auto& watch = *static_cast<CloseProgress*>(state);
    watch.ask();
    return watch.stop ? 1 : 0;
}

}  // namespace

base::Result<void> ZipBuilder::close(const std::function<bool(double)>& progress)
{
    // Lives in this stack frame, so callbacks that hold its address must not outlast the call.
    CloseProgress watch{&progress};
    // An empty function registers no callbacks, which keeps ask() from calling it.
    if (progress) {
        zip_register_progress_callback_with_state(archive_.get(), 0.0001, note_progress, nullptr, &watch);
        zip_register_cancel_callback_with_state(archive_.get(), should_cancel, nullptr, &watch);
    }
    const int closed = zip_close(archive_.get());
    // A failed zip_close leaves the handle open, so the callbacks are taken off before `watch`
    // goes out of scope. After a success the handle is gone and must not be touched.
    if (progress && closed != 0) {
        zip_register_progress_callback_with_state(archive_.get(), 0.0001, nullptr, nullptr, nullptr);
        zip_register_cancel_callback_with_state(archive_.get(), nullptr, nullptr, nullptr);
    }
    if (closed != 0)
        return base::failed(zip_strerror(archive_.get()));
    // zip_close freed the handle.
    (void)archive_.release();
    return base::succeeded();
}

// The checks use the opened descriptor, not the path, so they hold for the very file that was
// opened. The mode given to open counts only for a newly created file; fchmod brings an existing
// 0644 file down to 0600 too.
bool create_private_file(const std::filesystem::path& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    while (fd < 0 && errno == EINTR);
    const FileDescriptor file(fd);
    struct stat status;
    return file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) &&
        ::fchmod(file.get(), 0600) == 0;
}

// Really opens the file instead of judging its permission bits. A folder can also be opened
// read-only, so the type check is what turns it down.
bool can_open_for_reading(const std::filesystem::path& path)
{
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    while (fd < 0 && errno == EINTR);
    const FileDescriptor file(fd);
    struct stat status;
    return file.valid() && ::fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode);
}

unsigned archive_mode_of(const std::filesystem::path& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return 0644;
    // Drops the file type and the setuid, setgid and sticky bits: 0104755 gives 0755.
    return static_cast<unsigned>(status.st_mode) & 0777;
}

}  // namespace zephrakon::platform
