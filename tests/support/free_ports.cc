#include "tests/support/free_ports.h"

#include <memory>
#include <random>
#include <string>

#include "core/net/port_ranges.h"
#include "platform/net/loopback_sockets.h"

namespace zephrakon::test {

namespace {

// Below the kernel's ephemeral range (32768 and up on Debian): a port the system hands out for
// `bind(0)` can be taken a moment later by any outgoing connection of a test running beside us,
// while nothing but another test's listener ever takes one from here. Above the service's own
// pool and app ranges (9100 and up).
constexpr std::uint16_t FirstTestPort = 12000;
constexpr std::uint16_t LastTestPort = 32000;

}  // namespace

std::vector<std::uint16_t> free_ports(std::size_t count)
{
    // Each test process starts at its own place in the range, so tests run side by side rarely
    // probe the same ports; all are held until every one is chosen, so they differ.
    const unsigned span = LastTestPort - FirstTestPort;
    unsigned offset = std::random_device{}() % span;

    std::vector<std::unique_ptr<platform::Listener>> held;
    std::vector<std::uint16_t> ports;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<platform::Listener> listener;
        for (unsigned tries = 0; tries < span && !listener; ++tries, offset = (offset + 1) % span) {
            auto made = platform::listen_on_port(static_cast<std::uint16_t>(FirstTestPort + offset));
            if (made)
                listener = std::move(*made);
        }
        ports.push_back(listener ? listener->port : 0);
        held.push_back(std::move(listener));
    }
    return ports;
}

std::uint16_t free_port_run(std::size_t count)
{
    const unsigned span = LastTestPort - FirstTestPort - static_cast<unsigned>(count);
    unsigned offset = std::random_device{}() % span;
    for (unsigned tries = 0; tries < 100; ++tries, offset = (offset + static_cast<unsigned>(count)) % span) {
        std::vector<std::unique_ptr<platform::Listener>> held;
        for (std::size_t i = 0; i < count; ++i) {
            auto listener = platform::listen_on_port(static_cast<std::uint16_t>(FirstTestPort + offset + i));
            if (!listener)
                break;
            held.push_back(std::move(*listener));
        }
        if (held.size() == count)
            return static_cast<std::uint16_t>(FirstTestPort + offset);
    }
    return 0;
}

ServicePortBases service_port_bases()
{
    constexpr auto Part = static_cast<std::uint16_t>(core::LoopbackRangeSize);
    const std::uint16_t first = free_port_run(3 * Part);
    if (first == 0)
        return {};
    return {first, static_cast<std::uint16_t>(first + Part), static_cast<std::uint16_t>(first + 2 * Part)};
}

std::pair<std::uint16_t, std::uint16_t> free_port_pair()
{
    const std::vector<std::uint16_t> ports = free_ports(2);
    if (ports[0] == 0 || ports[1] == 0)
        return {0, 0};
    return {ports[0], ports[1]};
}

}  // namespace zephrakon::test
