#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/projects/shared_settings.h"

// The shared sites' requests: their settings (with the www folder's folders unless `folders` is
// false) and the web front's view of them as `status`. `no_data_folder` without a data folder.
namespace zephrakon::service {

struct Service;

// {"on", "web", "dir": the www folder or null, "default_dir" with a home folder, "php" and
// "database" when chosen, "folders" when listed: [{name, kind, host, clash when a project owns
// the host}]}.
[[nodiscard]] nlohmann::json shared_sites_json(const SharedSitesView& view);

// shared.get: the settings and the web front's status of the shared sites.
[[nodiscard]] std::optional<base::Refusal> shared_get_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);
// shared.set: a saved change brings the database servers in line and reloads the web front before
// the settings and the status after the reload are answered.
[[nodiscard]] std::optional<base::Refusal> shared_set_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);

}  // namespace zephrakon::service
