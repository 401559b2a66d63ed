/*
 * Stores secrets as small files in one folder of mode 0700. The file functions don't call
 * prepare_private_folder, so the caller runs it first. Reading validates the opened descriptor and
 * wipes its buffer on failure; writing fills a temporary file and then swaps it in; writing and
 * removing both sync the folder after the name changes.
 */
#include "platform/secrets/private_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "platform/fs/files.h"
#include "platform/random/random.h"
#include "platform/system_error.h"

namespace zephrakon::platform {
base::Result<void> prepare_private_folder(const std::filesystem::path& folder, WhenMissing when_missing)
{
    struct stat info { };
    // lstat rather than stat, so a link is seen as a link and fails the S_ISDIR test with ENOTDIR.
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT || when_missing == WhenMissing::fail)
            return SystemError::from_errno("lstat").failure();
        std::error_code parents_error;
        std::filesystem::create_directories(folder.parent_path(), parents_error);
        if (parents_error)
            return SystemError{"mkdir", parents_error}.failure();
        // Something else may create the name between the two calls. EEXIST is therefore accepted,
        // and the second lstat feeds whatever is there into the same checks.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return SystemError::from_errno("mkdir").failure();
        if (::lstat(folder.c_str(), &info) != 0)
            return SystemError::from_errno("lstat").failure();
    }
    if (!S_ISDIR(info.st_mode))
        return SystemError::from_errno("lstat", ENOTDIR).failure();
    if (info.st_uid != ::geteuid())
        return SystemError::from_errno("lstat", EPERM).failure();
    // The mask includes the setuid, setgid and sticky bits, and the comparison is exact: 0755 is
    // narrowed, and 0500 also becomes 0700.
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0)
        return SystemError::from_errno("chmod").failure();
    return base::succeeded();
}

std::optional<std::string> read_private_file(const std::filesystem::path& folder, std::string_view name,
                                             std::size_t limit)
{
    std::filesystem::path path = folder / name;
    int raw;
    do {
        raw = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0)
        return std::nullopt;
    FileDescriptor file(raw);
    struct stat info { };
    // The limit is tested before the buffer is allocated, so an oversized file costs no memory.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        static_cast<std::size_t>(info.st_size) > limit)
        return std::nullopt;

    // Sized once up front and never grown, so no copy of the secret is left behind in freed memory.
    std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
    // The buffer has one spare byte to detect growth. For a 10-byte file it holds 11: reading 10
    // and then 0 is a normal end, while filling all 11 means the file grew. Because a full buffer
    // returns, read is never asked for zero bytes, and a count of 0 does mean end of file.
    for (;;) {
        ssize_t count = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || (count > 0 && filled + static_cast<std::size_t>(count) == content.size())) {
            // Unreadable, or it grew while we read: give nothing rather than part of it.
            wipe(content.data(), content.size());
            return std::nullopt;
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    wipe(content.data() + filled, content.size() - filled);
    // Shrinking doesn't reallocate. A file that became shorter gives just the bytes read, and an
    // empty file gives an empty string, not nullopt.
    content.resize(filled);
    return content;
}

base::Result<void> write_private_file(const std::filesystem::path& folder, std::string_view name, std::string_view data)
{
    std::filesystem::path temporary = folder / (".tmp-" + std::to_string(random_u32()));
    ZEPH_TRY_VOID(write_new_file(temporary, 0600, data));
    // Until this succeeds the old file is untouched; on failure only the temporary file is
    // removed.
    if (auto replaced = replace_file(temporary, folder / name); !replaced) {
        ::unlink(temporary.c_str());
        return replaced;
    }
    sync_folder(folder);
    return base::succeeded();
}

base::Result<void> remove_private_file(const std::filesystem::path& folder, std::string_view name)
{
    std::filesystem::path path = folder / name;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return SystemError::from_errno("unlink").failure();
    sync_folder(folder);
    return base::succeeded();
}

}  // namespace zephrakon::platform
