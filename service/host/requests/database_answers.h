#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "service/database/database_service.h"

// The database service's records as the database requests, and the integration file, carry them.
namespace zephrakon::service {

// series, version, port, internal_port, state, connections, projects, shared and keep_running;
// pid while mariadbd runs, error after a failure, port_wanted while the configured port is held.
[[nodiscard]] nlohmann::json server_status_json(const ServerStatus& status);

// {"servers": [...]}, one status per server.
[[nodiscard]] nlohmann::json servers_json(const std::vector<ServerStatus>& servers);

// {"server": its status or null, "databases": [...]}.
[[nodiscard]] nlohmann::json series_databases_json(const SeriesDatabases& listing);

}  // namespace zephrakon::service
