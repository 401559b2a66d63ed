/*
 * Walks upwards from a base port to the first one that passes both filters.
 */
#include "core/net/find_free_port.h"

namespace zephrakon::core {

std::optional<std::uint16_t> find_free_port(std::uint16_t base, const std::set<std::uint16_t>& reserved,
                                            const std::function<bool(std::uint16_t)>& check, std::uint32_t count)
{
    // The counter has 32 bits so that it can reach 65536 and end the loop.
    for (std::uint32_t port = base; port - base < count && port <= 65535; ++port) {
        auto candidate = static_cast<std::uint16_t>(port);
        if (reserved.contains(candidate))
            continue;
        if (check(candidate))
            return candidate;
    }
    return std::nullopt;
}

}  // namespace zephrakon::core
