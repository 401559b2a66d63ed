#pragma once

#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>

// Internal to platform/channel: the abstract socket address of a channel name.
namespace zephrakon::platform {

// Fills an abstract address (leading NUL, no terminator); false when the name is empty or too long.
[[nodiscard]] bool abstract_address(std::string_view name, sockaddr_un& address, socklen_t& size);

}  // namespace zephrakon::platform
