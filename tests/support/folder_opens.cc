/*
 * Counts opens through an inotify queue that the constructor fills from one watch and take()
 * drains. Set-up failures are reported to the running test instead of thrown.
 */
#include "tests/support/folder_opens.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace zephrakon::test {

FolderOpens::FolderOpens(const std::filesystem::path& folder)
    : queue_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (!queue_) {
        ADD_FAILURE() << "inotify_init1: " << std::strerror(errno);
        return;
    }
    // IN_ONLYDIR makes the watch fail on a path that isn't a folder.
    if (::inotify_add_watch(queue_.get(), folder.c_str(), IN_OPEN | IN_ONLYDIR) < 0)
        ADD_FAILURE() << folder.string() << ": inotify_add_watch: " << std::strerror(errno);
}

int FolderOpens::take()
{
    int opens = 0;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(queue_.get(), buffer, sizeof buffer);
        // With a non-blocking queue, read fails once nothing is left, and that ends the loop.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            // An event without a name is about the watched folder itself, not an entry in it.
            if ((event.mask & IN_OPEN) != 0 && event.len == 0)
                ++opens;
            // Events differ in size: the name's `len` bytes follow the fixed part.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
    return opens;
}

}  // namespace zephrakon::test
