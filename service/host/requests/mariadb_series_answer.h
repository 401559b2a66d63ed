#pragma once

#include <nlohmann/json.hpp>

#include "service/projects/mariadb_settings_service.h"

// The MariaDB series view as database.get and database.set answer it.
namespace zephrakon::service {

// series, version and port (null without one), keep_running, ini, changed, custom_ini,
// custom_ini_exists, custom_keys, used_by and kept_by; custom_problems, problems and known_options
// only when there are any.
[[nodiscard]] nlohmann::json mariadb_series_json(const MariadbSeriesView& view);

}  // namespace zephrakon::service
