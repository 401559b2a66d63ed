#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>

// The internal ports of every MariaDB server of the service (33100-33199), shared by the service
// and its servers. No other lock is taken while its own is held.
namespace zephrakon::service {

inline constexpr std::uint16_t kFirstInternalPort = 33100;
inline constexpr std::uint32_t kInternalPortCount = 100;

class InternalPorts {
public:
    // Gives back `release` (when set), then takes the first port of the range that is neither in
    // the set nor `avoid` and that `check` accepts. No value when none is.
    [[nodiscard]] std::optional<std::uint16_t> take(std::optional<std::uint16_t> release, std::uint16_t avoid,
                                                    const std::function<bool(std::uint16_t)>& check);
    // The same search begun at a random port of the range and wrapped around: after a clash with
    // another program's start, so that two services walking the range at once part ways.
    [[nodiscard]] std::optional<std::uint16_t> take_scattered(std::uint16_t avoid,
                                                              const std::function<bool(std::uint16_t)>& check);
    void release(std::uint16_t port);

private:
    std::mutex lock_;
    std::set<std::uint16_t> ports_;  // ports handed to servers and not given back yet
};

}  // namespace zephrakon::service
