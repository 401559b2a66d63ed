#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

#include "core/net/find_free_port.h"

// Loopback ports handed out from a range to the servers one part of the service starts, held until
// they are given back, so that two of its servers never get one port. Any thread; no other lock is
// taken while its own is held.
namespace zephrakon::core {

struct PortRange {
    std::uint16_t first = 0;
    std::uint32_t count = 0;  // ports from `first` on, never past 65535
};

// How one search walks its range.
struct PortSearch {
    std::optional<std::uint16_t> give_back;  // let go first, in the same step, and free to be taken again
    std::optional<std::uint16_t> avoid;      // never taken this time (a port the caller uses otherwise)
    std::uint32_t start_offset = 0;          // begin this far into the range and wrap around to its first port
};

class HeldPorts {
public:
    // Holds and answers the first port of `range` (walked as `search` says) that isn't held here
    // and that `check` finds free; `check` isn't asked about held ports. None when there is no such
    // port.
    [[nodiscard]] std::optional<std::uint16_t> take(PortRange range, const std::function<bool(std::uint16_t)>& check,
                                                    const PortSearch& search = {});
    // Lets the port go; a port that isn't held is ignored.
    void release(std::uint16_t port);

private:
    std::mutex lock_;               // taken last: callers may hold their own lock
    std::set<std::uint16_t> held_;  // handed out and not given back yet
};

}  // namespace zephrakon::core
