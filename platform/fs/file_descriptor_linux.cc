#include "platform/fs/file_descriptor.h"

#include <unistd.h>

namespace zephrakon::platform {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other)
        reset(other.release());
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    reset();
}

void FileDescriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);  // close() is never retried on EINTR on Linux: the descriptor is gone either way
    fd_ = fd;
}

}  // namespace zephrakon::platform
