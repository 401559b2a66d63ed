#pragma once

#include <string>

#include "core/protocol/request.h"

// The project requests: list, add, remove, set, use, log, php and rename. Each reads its params, calls
// the registry, then brings the web front and the database side in line before it answers; none
// of those after-effects can turn a saved change into a refusal.
namespace zephrakon::service {
using namespace core;

struct Service;

[[nodiscard]] std::string projects_list_request(Service& service, const protocol::Request& request);
[[nodiscard]] std::string projects_add_request(Service& service, const protocol::Request& request);
[[nodiscard]] std::string projects_remove_request(Service& service, const protocol::Request& request);
[[nodiscard]] std::string projects_set_request(Service& service, const protocol::Request& request);
[[nodiscard]] std::string projects_use_request(Service& service, const protocol::Request& request);
[[nodiscard]] std::string projects_log_request(Service& service, const protocol::Request& request);
// projects.php: the project's own extensions and php.ini values, in its zephrakon.json.
[[nodiscard]] std::string projects_php_request(Service& service, const protocol::Request& request);
[[nodiscard]] std::string projects_rename_request(Service& service, const protocol::Request& request);

}  // namespace zephrakon::service
