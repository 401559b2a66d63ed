#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

// The loopback ports the web front's app runners hold for their servers, shared by all of them so
// that two apps never start on one port. Any thread.
namespace zephrakon::service {

class PortSet {
public:
    // Holds and answers the first of the 100 ports from `first` that isn't held here and that
    // `check` finds free; none when there is no such port.
    [[nodiscard]] std::optional<std::uint16_t> reserve(std::uint16_t first,
                                                       const std::function<bool(std::uint16_t)>& check);
    // Lets the port go; a port that isn't held is ignored.
    void release(std::uint16_t port);

private:
    std::mutex mutex_;              // taken after a runner's lock, never before
    std::set<std::uint16_t> held_;  // reserved and not yet released
};

}  // namespace zephrakon::service
