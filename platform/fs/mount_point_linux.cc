#include "platform/fs/mount_point.h"

#include <cerrno>
#include <sys/stat.h>

namespace zephrakon::platform {

std::optional<bool> is_mount_point(const std::filesystem::path& folder, SystemError& error)
{
    struct stat own { };
    struct stat parent { };
    if (::stat(folder.c_str(), &own) != 0 || ::stat((folder / "..").c_str(), &parent) != 0) {
        error = SystemError::from_errno("stat");
        return std::nullopt;
    }
    return own.st_dev != parent.st_dev || own.st_ino == parent.st_ino;
}

}  // namespace zephrakon::platform
