#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "core/phpmyadmin/phpmyadmin_config.h"

// The servers phpMyAdmin's settings list, as the wiring hands them from the database side to it.
namespace zephrakon::service {
using namespace core;

// The MariaDB servers phpMyAdmin offers, from the database service's server list: each entry with
// a text "series" and an unsigned "port" below 65536, in list order.
[[nodiscard]] std::vector<PhpMyAdminServer> phpmyadmin_servers_of(const nlohmann::json& servers);

}  // namespace zephrakon::service
