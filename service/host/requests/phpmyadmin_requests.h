#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/phpmyadmin/phpmyadmin_config.h"
#include "core/protocol/service_refusal.h"

// phpmyadmin.login: a single-use address that opens phpMyAdmin signed in, once its site is served.
namespace zephrakon::service {
using namespace core;

struct Service;

std::optional<ServiceRefusal> phpmyadmin_login_request(Service& service, const nlohmann::json& params,
                                                       nlohmann::json& result);

// Why phpMyAdmin's site can't be opened, from its member of the web status; none when it is
// served at a non-empty address (given in `address`).
[[nodiscard]] std::optional<ServiceRefusal> phpmyadmin_not_served(const nlohmann::json& site, std::string& address);

// The MariaDB servers phpMyAdmin offers, from the database service's server list: each entry with
// a text "series" and an unsigned "port" below 65536, in list order.
[[nodiscard]] std::vector<PhpMyAdminServer> phpmyadmin_servers_of(const nlohmann::json& servers);

}  // namespace zephrakon::service
