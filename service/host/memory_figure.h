#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace zephrakon::service {

// The service's private memory as the status request reports it, read at most once per interval.
// The reading walks every page the process maps (the kernel's smaps roll-up), which at the
// window's polling rate was a tenth of an idle service's CPU; a figure a few seconds old says as
// much. Past the interval it is read again only when the page counts (a cheap sign) moved, or
// once the longest time has passed: other processes mapping the same files can move pages between
// private and shared without a change of this process's counts. Shared by every connection thread.
class MemoryFigure {
public:
    using Reader = std::function<std::optional<std::uint64_t>()>;
    using Sign = std::function<std::optional<std::string>()>;

    // Reads with `read` (the process's private bytes, with its page counts as the sign, by
    // default), again once `interval` has passed and `sign` differs from the one beside the
    // figure, or `longest` has passed. No sign: again every interval.
    explicit MemoryFigure(Reader read = {}, std::chrono::steady_clock::duration interval = std::chrono::seconds(5),
                          Sign sign = {}, std::chrono::steady_clock::duration longest = std::chrono::minutes(1));

    // The latest figure, read anew when none was taken within the interval before `now`.
    [[nodiscard]] std::optional<std::uint64_t> bytes(std::chrono::steady_clock::time_point now);

private:
    Reader read_;                                                 // takes one reading
    std::chrono::steady_clock::duration interval_;                // how long a reading stands
    Sign sign_;                                                   // moves when the figure can; may be empty
    std::chrono::steady_clock::duration longest_;                 // how long a reading stands while the sign holds
    std::mutex lock_;                                             // guards the two below
    std::optional<std::chrono::steady_clock::time_point> taken_;  // when the figure was read
    std::optional<std::uint64_t> figure_;                         // that reading
    std::optional<std::string> sign_at_;                          // the sign taken just before it
};

}  // namespace zephrakon::service
