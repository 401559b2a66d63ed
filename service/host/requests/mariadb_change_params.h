#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/projects/mariadb_settings_service.h"

// database.set's params read into the change that the MariaDB settings take.
namespace zephrakon::service {

// "ini" (name: text or null; absent or null for none), "port" (1024-65535, or null for the one
// given at start) and "keep_running" (true or false), each absent for no change. `bad_params` with
// the first fault: the ini's form, the port, keep_running, then the ini's members by name.
[[nodiscard]] base::Result<MariadbSeriesChanges> read_mariadb_changes(const nlohmann::json& params);

}  // namespace zephrakon::service
