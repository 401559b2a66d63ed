#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/net/port_ranges.h"
#include "service/projects/site_plan.h"

// The loopback ports of a plan's PHP pools (9100 to 9199) and apps (9300 to 9399). A pool or app
// keeps its previous ports while they are free of the others, so that running servers stay put
// from one reload to the next; ports of the previous plan are never handed to anybody else.
namespace zephrakon::service {

// Accepts a port that may be used (the web front binds it on loopback to tell).
using PortProbe = std::function<bool(std::uint16_t)>;

// Gives every pool exactly `workers` ports. False when 9100 to 9199 (the 100 ports from `first`)
// ran out; the pools keep what they got.
[[nodiscard]] bool assign_pool_ports(SitePlan& plan, const std::map<std::string, std::vector<std::uint16_t>>& previous,
                                     const PortProbe& probe, std::size_t workers,
                                     std::uint16_t first = core::FirstPoolPort);

// Gives every app a front port that no pool of the plan uses. False when 9300 to 9399 (the 100
// ports from `first`) ran out.
[[nodiscard]] bool assign_app_ports(SitePlan& plan, const std::map<std::string, std::uint16_t>& previous,
                                    const PortProbe& probe, std::uint16_t first = core::FirstAppPort);

}  // namespace zephrakon::service
