#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/projects/shared_sites.h"

// shared.set's params read into the change that the shared sites take.
namespace zephrakon::service {

// The members on, dir, php, web and database of the params (dir, php and database null for their
// defaults); "folders" is the answer's flag, not a setting. `bad_params` with the first fault in
// name order.
[[nodiscard]] base::Result<SharedSitesChanges> read_shared_changes(const nlohmann::json& params);

}  // namespace zephrakon::service
