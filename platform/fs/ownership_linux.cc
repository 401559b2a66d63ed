/*
 * Decides from one stat of the path, comparing its owner, mode and group with the process's
 * effective ids.
 */
#include "platform/fs/ownership.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_error.h"

namespace zephrakon::platform {

base::Result<bool> only_current_user_can_change(const std::filesystem::path& path)
{
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return SystemError::from_errno("stat").failure();
    if (status.st_uid != ::geteuid())
        return false;
    if (status.st_mode & S_IWOTH)
        return false;
    // Mode 0664 passes with the user's own group, fails with another.
    if ((status.st_mode & S_IWGRP) && status.st_gid != ::getegid())
        return false;
    return true;
}

}  // namespace zephrakon::platform
