#include "platform/fs/open_files.h"

#include <cerrno>
#include <fcntl.h>

namespace zephrakon::platform {
namespace {

std::optional<FileDescriptor> open_with(const std::filesystem::path& path, int flags, SystemError& error)
{
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error = SystemError::from_errno("open");
        return std::nullopt;
    }
    return FileDescriptor(fd);
}

}  // namespace

std::optional<FileDescriptor> open_for_append(const std::filesystem::path& path, SystemError& error)
{
    return open_with(path, O_WRONLY | O_APPEND | O_CREAT, error);
}

std::optional<FileDescriptor> open_for_reading(const std::filesystem::path& path, SystemError& error)
{
    return open_with(path, O_RDONLY, error);
}

}  // namespace zephrakon::platform
