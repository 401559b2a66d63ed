#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The new-project requests: the template catalogue, and new projects made from it as jobs.
namespace zephrakon::service {

struct Service;
struct TemplateJobView;

// {"id", "state", "step", "log", "folder", "project" and "error" when not empty}: the job object
// of create.get.
[[nodiscard]] nlohmann::json template_job_json(const TemplateJobView& job);

// templates.list: {"templates": [...]} in the catalogue's order, the runtime list's when it
// carries some. Refusals: no_data_folder, no_list.
[[nodiscard]] std::optional<base::Refusal> templates_list_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);
// projects.create {"template", "name", "parent", "versions": {kind: version or null}}: {"job": id}.
// Refusals: no_data_folder, bad_params, and the template service's.
[[nodiscard]] std::optional<base::Refusal> projects_create_request(Service& service, const nlohmann::json& params,
                                                                   nlohmann::json& result);
// create.get {"id"}: the job's state. Refusals: no_data_folder, bad_params, unknown_job.
[[nodiscard]] std::optional<base::Refusal> create_get_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);
// create.cancel {"id"}: {"cancelled": whether the job was running and is now asked to stop}.
[[nodiscard]] std::optional<base::Refusal> create_cancel_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);

}  // namespace zephrakon::service
