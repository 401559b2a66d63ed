#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The project requests: list, add, remove, set, use, log, php and rename. Each reads its params and
// calls the registry, through project_changes for a change that the web front and the database
// side follow.
namespace zephrakon::service {

struct Service;

// Answered with the text kept from the last list while the list is the same.
[[nodiscard]] std::optional<base::Refusal> projects_list_request(Service& service, const nlohmann::json& params,
                                                                 std::string& result_text);
[[nodiscard]] std::optional<base::Refusal> projects_add_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
[[nodiscard]] std::optional<base::Refusal> projects_remove_request(Service& service, const nlohmann::json& params,
                                                                   nlohmann::json& result);
[[nodiscard]] std::optional<base::Refusal> projects_set_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
[[nodiscard]] std::optional<base::Refusal> projects_use_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
[[nodiscard]] std::optional<base::Refusal> projects_log_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
// projects.php: the project's own extensions and php.ini values, in its zephrakon.json.
[[nodiscard]] std::optional<base::Refusal> projects_php_request(Service& service, const nlohmann::json& params,
                                                                nlohmann::json& result);
[[nodiscard]] std::optional<base::Refusal> projects_rename_request(Service& service, const nlohmann::json& params,
                                                                   nlohmann::json& result);

}  // namespace zephrakon::service
