#include "service/database/internal_ports.h"

#include "core/find_free_port.h"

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

void InternalPorts::release(std::uint16_t port)
{
    std::lock_guard guard(lock_);
    ports_.erase(port);
}

}  // namespace zephrakon::service
