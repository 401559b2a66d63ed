#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>

namespace zephrakon::core {

// The first port from `base` upwards, at most `count` candidates and never past 65535, that is not
// in `reserved` and for which `check` answers true; `check` is not asked about reserved ports.
// Every caller of the service searches 100 ports this way with `port_is_free` as the usual check.
[[nodiscard]] std::optional<std::uint16_t> find_free_port(std::uint16_t base, const std::set<std::uint16_t>& reserved,
                                                          const std::function<bool(std::uint16_t)>& check,
                                                          std::uint32_t count);

}  // namespace zephrakon::core
