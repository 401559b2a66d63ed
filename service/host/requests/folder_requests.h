#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"
#include "service/projects/projects_folder.h"

// The folder requests of the settings window: where new projects go.
namespace zephrakon::service {

struct Service;

// The projects-folder description: {"projects_dir": the folder in use or null,
// "default_projects_dir": the default or null, "custom": whether the settings hold a choice}.
[[nodiscard]] nlohmann::json projects_folder_json(const ProjectsFolderChoice& choice);

// folders.get: the projects-folder description with data_dir, the data folder's size (data_bytes,
// and data_complete false when the walk ran out of time), what a clean-up could free (logs_bytes,
// leftovers_bytes) and installing (runtime or new-project work keeps its leftovers out of it).
[[nodiscard]] std::optional<base::Refusal> folders_get_request(Service& service, const nlohmann::json& params,
                                                               nlohmann::json& result);
// folders.set {"projects_dir": folder text or null}: the description after the change.
[[nodiscard]] std::optional<base::Refusal> folders_set_request(Service& service, const nlohmann::json& params,
                                                               nlohmann::json& result);
// folders.clean {"what": "logs" or "leftovers"}: removes old logs or leftovers, never inside a
// project, the projects folder or the www folder and never through a link; the clean-up result
// with the figures of folders.get. Refusals: no_data_folder, bad_params.
[[nodiscard]] std::optional<base::Refusal> folders_clean_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);

}  // namespace zephrakon::service
