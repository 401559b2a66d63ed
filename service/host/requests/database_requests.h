#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "base/result/result.h"

// The database requests: the server list, the project and shared sites' logins, and the requests
// of one MariaDB series (its server, root's password, its custom.ini and final my.ini). Each
// reads its parameters, calls the database service and fills `result`, or answers the refusal.
namespace zephrakon::service {

struct Service;

// The handler signature of the method table.
using DatabaseHandlerResult = std::optional<base::Refusal>;

DatabaseHandlerResult databases_list(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult databases_login(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult shared_login(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_get(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_set(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_server(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_custom_ini(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_final_ini(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_root(Service& service, const nlohmann::json& params, nlohmann::json& result);
DatabaseHandlerResult database_root_set(Service& service, const nlohmann::json& params, nlohmann::json& result);

}  // namespace zephrakon::service
