#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The backup requests: plan, inspect, start, get, cancel, restore and projects.from_backup. Each
// reads its parameters in order, then asks the backup service (or answers a look-up itself).
namespace zephrakon::service {

struct Service;

// {"name", "path", "bytes", "complete", "folders": [{"name", "bytes", "tool"}], "database": {"name",
// "bytes"} or null, "default_file": text or null}; `unknown_project`.
[[nodiscard]] std::optional<base::Refusal> backup_plan_request(Service& service, const nlohmann::json& params,
                                                               nlohmann::json& result);
// The backup's manifest with "path", "made_here", "bytes", "new_name", "new_folder", "projects_dir";
// `not_a_backup`.
[[nodiscard]] std::optional<base::Refusal> backup_inspect_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);
// {"job", "file"}.
[[nodiscard]] std::optional<base::Refusal> backup_start_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
// The job's status; `unknown_job`.
[[nodiscard]] std::optional<base::Refusal> backup_get_request(Service& service, const nlohmann::json& params,
                                                              nlohmann::json& result);
// {"cancelled": bool}.
[[nodiscard]] std::optional<base::Refusal> backup_cancel_request(Service& service, const nlohmann::json& params,
                                                                 nlohmann::json& result);
// {"job"}.
[[nodiscard]] std::optional<base::Refusal> backup_restore_request(Service& service, const nlohmann::json& params,
                                                                  nlohmann::json& result);
// {"job", "name", "folder"}.
[[nodiscard]] std::optional<base::Refusal> projects_from_backup_request(Service& service, const nlohmann::json& params,
                                                                        nlohmann::json& result);

}  // namespace zephrakon::service
