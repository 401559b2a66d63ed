/*
 * Compares a folder's device and inode with those of its ".." entry.
 */
#include "platform/fs/mount_point.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/system_error.h"

namespace zephrakon::platform {

base::Result<bool> is_mount_point(const std::filesystem::path& folder)
{
    struct stat own { };
    struct stat parent { };
    if (::stat(folder.c_str(), &own) != 0 || ::stat((folder / "..").c_str(), &parent) != 0)
        return SystemError::from_errno("stat").failure();
    // With equal devices, equal inodes mean "..\" leads back to the folder itself, as at the root.
    return own.st_dev != parent.st_dev || own.st_ino == parent.st_ino;
}

}  // namespace zephrakon::platform
