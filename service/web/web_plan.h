#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/apps/app_spec.h"
#include "core/net/port_ranges.h"
#include "core/php/php_pool_plan.h"
#include "core/settings/app_config.h"

// What the web front reads of the site plan: which sites exist and how each is served. The service
// start-up builds it from the project registry's planner and hands it over through a callback, so
// this folder depends on no other service folder.
namespace zephrakon::service {

enum class WebSiteState : std::uint8_t { served = 1, needs_download = 2, problem = 3 };

struct WebSiteEntry {
    std::string name;
    std::filesystem::path served_folder;
    WebSiteState state = WebSiteState::served;
    std::vector<std::string> missing;  // runtimes to download
    std::string problem;
    std::optional<std::size_t> pool;  // index into WebSitePlan::pools
    std::optional<std::size_t> app;   // index into WebSitePlan::apps
    bool apache = false;              // served through the Apache backend
    bool static_files = false;        // plain files only
};

// A pool the web front points nginx at and hands to the pools.
using WebPlanPool = core::PhpPoolPlan;

// An app the web front points nginx at and hands to the app runners.
using WebPlanApp = core::AppSpec;

// Which loopback range ran out while the plan's ports were handed out.
enum class PlanPortsFault : std::uint8_t { none, pools, apps };

struct WebSitePlan {
    std::vector<WebSiteEntry> entries;       // projects in plan order
    std::optional<WebSiteEntry> shared;      // "_shared"
    std::optional<WebSiteEntry> phpmyadmin;  // "_phpmyadmin"
    std::string phpmyadmin_version;
    std::vector<WebPlanPool> pools;
    std::vector<WebPlanApp> apps;  // "_apache" last (its runtime the Apache install), when a site uses it
    PlanPortsFault ports_fault = PlanPortsFault::none;
};

// What a plan is made from: the configuration (held projects already off), the ports the running
// pools and app fronts hold (kept while they are free of the others), the check for other ports
// and the number of workers per pool.
struct WebPlanInputs {
    const core::AppConfig& config;
    std::map<std::string, std::vector<std::uint16_t>> pool_ports;
    std::map<std::string, std::uint16_t> app_ports;
    std::function<bool(std::uint16_t)> port_check;
    std::int64_t php_workers = 4;
    std::uint16_t first_pool_port = core::FirstPoolPort;
    std::uint16_t first_app_port = core::FirstAppPort;
};

}  // namespace zephrakon::service
