#pragma once

#include <optional>
#include <string>
#include <vector>

#include "service/database/database_server.h"

namespace zephrakon::service {

// A series' server and the sites that have logins on it.
struct SeriesDatabases {
    std::optional<ServerStatus> server;  // none while the series has no server
    std::vector<std::string> databases;  // project names in registry order, then "_shared"
};

}  // namespace zephrakon::service
