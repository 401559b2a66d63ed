#include "tests/support/free_ports.h"

#include <memory>
#include <string>

#include "platform/net/loopback_sockets.h"

namespace zephrakon::test {

std::vector<std::uint16_t> free_ports(std::size_t count)
{
    // All are held until every one is chosen, so the system gives different ports.
    std::vector<std::unique_ptr<platform::Listener>> held;
    std::vector<std::uint16_t> ports;
    std::string error;
    for (std::size_t i = 0; i < count; ++i) {
        held.push_back(platform::listen_on_port(0, error));
        ports.push_back(held.back() ? held.back()->port : 0);
    }
    return ports;
}

}  // namespace zephrakon::test
