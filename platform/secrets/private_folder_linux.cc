#include "platform/secrets/private_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/file_descriptor.h"
#include "platform/fs/files.h"
#include "platform/random/random.h"

namespace zephrakon::platform {
bool prepare_private_folder(const std::filesystem::path& folder, WhenMissing when_missing, SystemError& error)
{
    struct stat info { };
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT || when_missing == WhenMissing::fail) {
            error = SystemError::from_errno("lstat");
            return false;
        }
        std::error_code parents_error;
        std::filesystem::create_directories(folder.parent_path(), parents_error);
        if (parents_error) {
            error = {"mkdir", parents_error};
            return false;
        }
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            error = SystemError::from_errno("mkdir");
            return false;
        }
        if (::lstat(folder.c_str(), &info) != 0) {
            error = SystemError::from_errno("lstat");
            return false;
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        error = SystemError::from_errno("lstat", ENOTDIR);
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        error = SystemError::from_errno("lstat", EPERM);
        return false;
    }
    if ((info.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        error = SystemError::from_errno("chmod");
        return false;
    }
    return true;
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
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        static_cast<std::size_t>(info.st_size) > limit)
        return std::nullopt;

    // Sized once up front and never grown, so no copy of the secret is left behind in freed memory.
    std::string content(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t filled = 0;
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
    content.resize(filled);
    return content;
}

bool write_private_file(const std::filesystem::path& folder, std::string_view name, std::string_view data,
                        SystemError& error)
{
    std::filesystem::path temporary = folder / (".tmp-" + std::to_string(random_u32()));
    {
        auto file = create_new_file(temporary, 0600, error);
        if (!file)
            return false;
        if (!write_all(*file, data, error) || !sync_file(*file, error)) {
            file->reset();
            ::unlink(temporary.c_str());
            return false;
        }
    }
    if (!replace_file(temporary, folder / name, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

bool remove_private_file(const std::filesystem::path& folder, std::string_view name, SystemError& error)
{
    std::filesystem::path path = folder / name;
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        error = SystemError::from_errno("unlink");
        return false;
    }
    sync_folder(folder);
    return true;
}

}  // namespace zephrakon::platform
