/*
 * Both openers hand their flags to one helper, which retries, turns a failure into a result and
 * wraps the descriptor in FileDescriptor.
 */
#include "platform/fs/open_files.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/system_error.h"

namespace zephrakon::platform {
namespace {

base::Result<FileDescriptor> open_with(const std::filesystem::path& path, int flags)
{
    int fd;
    do {
        // The mode matters only with O_CREAT, and the umask can narrow it.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return SystemError::from_errno("open").failure();
    return FileDescriptor(fd);
}

}  // namespace

base::Result<FileDescriptor> open_for_append(const std::filesystem::path& path)
{
    return open_with(path, O_WRONLY | O_APPEND | O_CREAT);
}

base::Result<FileDescriptor> open_for_reading(const std::filesystem::path& path)
{
    return open_with(path, O_RDONLY);
}

}  // namespace zephrakon::platform
