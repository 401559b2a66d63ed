/*
 * Turns a channel name into an abstract Unix socket address.
 */
#include "platform/channel/channel_address.h"

#include <cstddef>
#include <cstring>

namespace zephrakon::platform {

bool abstract_address(std::string_view name, sockaddr_un& address, socklen_t& size)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() + 1 > sizeof address.sun_path)
        return false;
    address.sun_path[0] = '\0';
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // Every byte within this length belongs to the name, so trailing zeros must stay outside:
    // "abc" gives 2 + 1 + 3 = 6.
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return true;
}

}  // namespace zephrakon::platform
