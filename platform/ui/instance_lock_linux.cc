/*
 * Decides which process is the one window program of an instance, using a non-blocking flock on a
 * file named after it. The name check comes first because the name becomes part of a path here and
 * of the hand-over socket's name elsewhere.
 */
#include "platform/ui/instance_lock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include "platform/system_error.h"

namespace zephrakon::platform {

bool valid_instance_name(std::string_view instance)
{
    // With at most 64 characters and no slash or dot allowed below, the name stays a single file
    // name inside the folder.
    if (instance.empty() || instance.size() > 64) {
        return false;
    }
    for (const char c : instance) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

base::Result<std::optional<InstanceLock>> InstanceLock::acquire(const std::filesystem::path& folder,
                                                                std::string_view instance)
{
    if (!valid_instance_name(instance))
        return base::failed("can't lock the window instance \"" + std::string(instance) +
                            "\": the name isn't letters, digits and -");
    const std::filesystem::path file = folder / ("zephrakon-window-" + std::string(instance) + ".lock");
    int fd = -1;
    do {
        // O_CLOEXEC matters for the lock: a flock belongs to the open file, so a program started
        // with an inherited descriptor could keep it held. O_NOFOLLOW refuses a symbolic link in
        // the file's place.
        fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return base::failed("can't open " + file.string() + ": " + errno_text(errno));
    // Owns the descriptor from here on, so the early returns below close it.
    FileDescriptor descriptor(fd);
    int locked = -1;
    do {
        locked = ::flock(descriptor.get(), LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Held elsewhere is an ordinary outcome: a successful result with an empty optional,
        // unlike the refusal below.
        if (errno == EWOULDBLOCK)
            return std::optional<InstanceLock>();
        return base::failed("can't lock " + file.string() + ": " + errno_text(errno));
    }
    return std::optional<InstanceLock>(InstanceLock(std::move(descriptor)));
}

std::optional<std::filesystem::path> runtime_folder()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/') {
        return std::nullopt;
    }
    struct stat status { };
    // stat follows links, so a link to a folder counts as one.
    if (::stat(value, &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return std::filesystem::path(value);
}

}  // namespace zephrakon::platform
