/*
 * Searches a range with find_free_port and records the result under one mutex, so two threads
 * can't pick the same port.
 */
#include "core/net/held_ports.h"

namespace zephrakon::core {

std::optional<std::uint16_t> HeldPorts::take(PortRange range, const std::function<bool(std::uint16_t)>& check,
                                             const PortSearch& search)
{
    // `check` runs under this lock, so it must not call take or release on the same object.
    std::lock_guard guard(lock_);
    if (search.give_back)
        held_.erase(*search.give_back);
    std::set<std::uint16_t> reserved = held_;
    if (search.avoid)
        reserved.insert(*search.avoid);
    const std::uint32_t offset = search.start_offset < range.count ? search.start_offset : 0;
    // With 9100, count 100 and offset 30, this tries 9130-9199, the second search 9100-9129.
    auto port = find_free_port(static_cast<std::uint16_t>(range.first + offset), reserved, check, range.count - offset);
    if (!port && offset > 0)
        port = find_free_port(range.first, reserved, check, offset);
    if (port)
        held_.insert(*port);
    return port;
}

void HeldPorts::release(std::uint16_t port)
{
    std::lock_guard guard(lock_);
    held_.erase(port);
}

}  // namespace zephrakon::core
