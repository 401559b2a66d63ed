#include "service/database/internal_ports.h"

#include <array>

#include "core/net/find_free_port.h"
#include "core/secrets/random_bytes.h"

namespace zephrakon::service {

std::optional<std::uint16_t> InternalPorts::take(std::optional<std::uint16_t> release, std::uint16_t avoid,
                                                 const std::function<bool(std::uint16_t)>& check)
{
    std::lock_guard guard(lock_);
    if (release)
        ports_.erase(*release);
    std::set<std::uint16_t> reserved = ports_;
    reserved.insert(avoid);
    const auto port = core::find_free_port(kFirstInternalPort, reserved, check, kInternalPortCount);
    if (port)
        ports_.insert(*port);
    return port;
}

std::optional<std::uint16_t> InternalPorts::take_scattered(std::uint16_t avoid,
                                                           const std::function<bool(std::uint16_t)>& check)
{
    std::array<std::uint8_t, 1> random{};
    std::string ignored;
    (void)core::random_bytes(random, ignored);
    const std::uint32_t offset = random[0] % kInternalPortCount;
    std::lock_guard guard(lock_);
    std::set<std::uint16_t> reserved = ports_;
    reserved.insert(avoid);
    auto port = core::find_free_port(static_cast<std::uint16_t>(kFirstInternalPort + offset), reserved, check,
                                     kInternalPortCount - offset);
    if (!port && offset > 0)
        port = core::find_free_port(kFirstInternalPort, reserved, check, offset);
    if (port)
        ports_.insert(*port);
    return port;
}

void InternalPorts::release(std::uint16_t port)
{
    std::lock_guard guard(lock_);
    ports_.erase(port);
}

}  // namespace zephrakon::service
