#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/apps/app_run_status.h"
#include "core/php/php_pool_status.h"
#include "service/web/apache_backend.h"

// The PHP pools', the app runners' and the Apache backend's status as the web status answers it.
namespace zephrakon::service {

// {key, version, ports, state, sites, keep_running}, with pid and pids while workers run, idle_s
// while running, error when there is one.
[[nodiscard]] nlohmann::json php_pool_status_json(const core::PhpPoolStatus& pool);
// One object per pool, in the order given.
[[nodiscard]] nlohmann::json php_pools_json(const std::vector<core::PhpPoolStatus>& pools);

// {state, port, connections, log}, with internal_port, pid, command and error when it has them.
[[nodiscard]] nlohmann::json app_run_status_json(const core::AppRunStatus& app);
// App name to its status object; {} without runners.
[[nodiscard]] nlohmann::json app_runs_json(const std::map<std::string, core::AppRunStatus>& apps);

// {version, running, modules}, with refused when the user's choices aren't in force; null without
// a backend.
[[nodiscard]] nlohmann::json apache_status_json(const std::optional<ApacheStatus>& apache);

}  // namespace zephrakon::service
