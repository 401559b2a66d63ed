#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace zephrakon::service {

// The service's private memory as the status request reports it, read at most once per interval.
// The reading walks every page the process maps (the kernel's smaps roll-up), which at the
// window's polling rate was a tenth of an idle service's CPU; a figure a few seconds old says as
// much. Shared by every connection thread.
class MemoryFigure {
public:
    using Reader = std::function<std::optional<std::uint64_t>()>;

    // Reads with `read` (the process's private bytes by default), again once `interval` has passed.
    explicit MemoryFigure(Reader read = {}, std::chrono::steady_clock::duration interval = std::chrono::seconds(5));

    // The latest figure, read anew when none was taken within the interval before `now`.
    [[nodiscard]] std::optional<std::uint64_t> bytes(std::chrono::steady_clock::time_point now);

private:
    Reader read_;                                                 // takes one reading
    std::chrono::steady_clock::duration interval_;                // how long a reading stands
    std::mutex lock_;                                             // guards the two below
    std::optional<std::chrono::steady_clock::time_point> taken_;  // when the figure was read
    std::optional<std::uint64_t> figure_;                         // that reading
};

}  // namespace zephrakon::service
