/*
 * Picks and records ports for the app runners, with one mutex around the set of held ports.
 */
#include "service/backends/port_set.h"

#include "core/net/find_free_port.h"
#include "core/net/port_ranges.h"

namespace zephrakon::service {

std::optional<std::uint16_t> PortSet::reserve(std::uint16_t first, const std::function<bool(std::uint16_t)>& check)
{
    // Covers both the search and the insert, so two callers can't be given the same port.
    std::lock_guard lock(mutex_);
    const std::optional<std::uint16_t> port = core::find_free_port(first, held_, check, core::LoopbackRangeSize);
    if (port)
        held_.insert(*port);
    return port;
}

void PortSet::release(std::uint16_t port)
{
    std::lock_guard lock(mutex_);
    held_.erase(port);
}

}  // namespace zephrakon::service
