/*
 * Gathers what a descriptor delivers, piece by piece, until a line end is among it.
 */
#include "tests/support/first_line.h"

#include <poll.h>
#include <unistd.h>

namespace zephrakon::test {

std::string read_first_line(int fd)
{
    std::string text;
    while (text.find('\n') == std::string::npos) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 20000) <= 0)
            return {};
        char buffer[256];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0)
            return {};
        text.append(buffer, static_cast<std::size_t>(count));
    }
    // Bytes that came after the line end are dropped, though already taken from the descriptor.
    return text.substr(0, text.find('\n'));
}

}  // namespace zephrakon::test
