/*
 * Builds one poll entry per descriptor in the caller's order, so an entry's index is the position
 * answered.
 */
#include "platform/fs/descriptor_wait.h"

#include <cerrno>
#include <poll.h>
#include <thread>

namespace zephrakon::platform {

std::vector<std::size_t> wait_descriptors(const std::vector<int>& descriptors, std::chrono::milliseconds timeout)
{
    std::vector<std::size_t> ready;
    if (descriptors.empty()) {
        if (timeout.count() > 0)
            std::this_thread::sleep_for(timeout);
        return ready;
    }
    std::vector<pollfd> entries;
    entries.reserve(descriptors.size());
    for (int descriptor : descriptors)
        entries.push_back(pollfd{descriptor, POLLIN, 0});
    int count;
    do {
        count = ::poll(entries.data(), entries.size(), static_cast<int>(timeout.count()));
    } while (count < 0 && errno == EINTR);
    // A time-out (0) and a failed poll (-1) both answer an empty list.
    if (count <= 0)
        return ready;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // poll sets POLLHUP and POLLERR without being asked, so a hung-up or failed descriptor
        // counts as readable too.
        if (entries[i].revents & (POLLIN | POLLHUP | POLLERR))
            ready.push_back(i);
    }
    return ready;
}

}  // namespace zephrakon::platform
